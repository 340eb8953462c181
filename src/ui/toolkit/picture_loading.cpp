#include "ui/toolkit/picture_loading.h"

#include <QFileInfo>
#include <QImageReader>

namespace kelvarin::toolkit {

PictureLoadError::PictureLoadError(QString path, QString reason)
    : std::runtime_error(QStringLiteral("cannot load the picture %1: %2").arg(path, reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason))
{
}

QImage LoadPicture(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("bmp"));
    reader.setDecideFormatFromContent(false);
    QImage picture = reader.read();
    if (!picture.isNull())
        return picture;

    const QFileInfo file(path);
    if (!file.exists())
        throw PictureLoadError(path, QStringLiteral("the file does not exist"));
    if (!file.isFile())
        throw PictureLoadError(path, QStringLiteral("it is not a file"));
    throw PictureLoadError(path, QStringLiteral("it is not a readable BMP picture (%1)").arg(reader.errorString()));
}

} // namespace kelvarin::toolkit
