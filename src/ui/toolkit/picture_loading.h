#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>

namespace kelvarin::toolkit {

// A picture file that could not be loaded: it is missing, or it is not a
// readable Windows bitmap.
class PictureLoadError : public std::runtime_error {
public:
    PictureLoadError(QString path, QString reason);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// Loads a Windows bitmap (BMP) file, whatever its name says. Throws
// PictureLoadError naming the file when it is missing or unreadable.
QImage LoadPicture(const QString& path);

} // namespace kelvarin::toolkit
