/*
 * Decodes BMP files into images and turns each failure it detects into an exception carrying the
 * path and a reason. Small files pass through a memory buffer and larger ones are decoded from the
 * open file; both use the same reader.
 */
#include "ui/toolkit/picture_loading.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace kelvarin::toolkit {

// The base class is initialised first, so the message is built before the strings are moved into
// the members.
PictureLoadError::PictureLoadError(QString path, QString reason)
    : std::runtime_error(QStringLiteral("cannot load the picture %1: %2").arg(path, reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason))
{
}

namespace {

// Pictures up to this size are read whole and decoded from memory: one read
// instead of the many small reads and seeks of decoding from the file.
constexpr qint64 kReadWholeLimit = 1 << 20;

// Looks at the file again to find the most specific reason; an empty decoderError means decoding
// was never reached.
[[noreturn]] void ThrowLoadError(const QString& path, const QString& decoderError)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw PictureLoadError(path, QStringLiteral("the file does not exist"));
    if (!file.isFile())
        throw PictureLoadError(path, QStringLiteral("it is not a file"));
    if (decoderError.isEmpty())
        throw PictureLoadError(path, QStringLiteral("it cannot be read"));
    throw PictureLoadError(path, QStringLiteral("it is not a readable BMP picture (%1)").arg(decoderError));
}

} // namespace

QImage LoadPicture(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        ThrowLoadError(path, QString());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice* source = &file;
    if (file.size() <= kReadWholeLimit) {
        bytes = file.read(kReadWholeLimit + 1);
        file.close();
        buffer.open(QIODevice::ReadOnly);
        source = &buffer;
    }
    QImageReader reader(source, QByteArrayLiteral("bmp"));
    // The format stays fixed to BMP, so neither the content nor the file's name selects another
    // decoder.
    reader.setDecideFormatFromContent(false);
    QImage picture = reader.read();
    if (picture.isNull())
        ThrowLoadError(path, reader.errorString());
    return picture;
}

} // namespace kelvarin::toolkit
