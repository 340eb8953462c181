#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <stdexcept>

namespace kelvarin::qt_common {

// A picture file that could not be loaded: it is missing, or it is not a
// readable Windows bitmap.
class PictureLoadError : public std::runtime_error {
public:
    enum class Kind {
        Missing,    // nothing of that name
        NotAFile,   // a directory, a device, a pipe…
        CannotRead, // the system refused to open it
        NotABitmap, // opened, but not a readable BMP picture
    };

    PictureLoadError(Kind kind, QString path, QString reason);

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    // Why, as the editor tells the user: "the file does not exist"…
    const QString& reason() const { return reason_; }

private:
    Kind kind_;
    QString path_;
    QString reason_;
};

// The one picture loader of the editor, its About box, kelvarin-cli and the
// picture generator: loads a Windows bitmap (BMP) file, whatever its name
// says, and nothing else (a PNG named .bmp is refused). Throws
// PictureLoadError naming the file when it is missing or unreadable.
QImage LoadPicture(const QString& path);
QImage LoadPicture(const std::filesystem::path& path);

} // namespace kelvarin::qt_common
