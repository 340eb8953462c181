/*
 * Loads a BMP picture through Qt's image reader, from memory when the file is small and from the
 * open file otherwise. A failure to open or decode goes to ThrowLoadError, which examines the path
 * again to choose the kind of error.
 */
#include "qt_common/picture_loading.h"

#include "qt_common/file_paths.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace kelvarin::qt_common {

// The base class is initialised first, so the message is built while path and reason are still
// whole; only then are they moved into the members.
PictureLoadError::PictureLoadError(Kind kind, QString path, QString reason)
    : std::runtime_error(QStringLiteral("cannot load the picture %1: %2").arg(path, reason).toStdString()),
      kind_(kind),
      path_(std::move(path)),
      reason_(std::move(reason))
{
}

namespace {

using Kind = PictureLoadError::Kind;

// Pictures up to this size are read whole and decoded from memory: one read
// instead of the many small reads and seeks of decoding from the file.
constexpr qint64 kReadWholeLimit = 1 << 20;

[[noreturn]] void ThrowLoadError(const QString& path, const QString& decoderError)
{
    const QFileInfo file(path);
    // This test comes first because a missing path also fails isFile.
    if (!file.exists())
        throw PictureLoadError(Kind::Missing, path, QStringLiteral("the file does not exist"));
    if (!file.isFile())
        throw PictureLoadError(Kind::NotAFile, path, QStringLiteral("it is not a file"));
    // LoadPicture passes an empty text when the file could not be opened, before any decoding.
    if (decoderError.isEmpty())
        throw PictureLoadError(Kind::CannotRead, path, QStringLiteral("it cannot be read"));
    throw PictureLoadError(Kind::NotABitmap, path,
                           QStringLiteral("it is not a readable BMP picture (%1)").arg(decoderError));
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
        // The buffer refers to bytes rather than copying it, so it is opened only once bytes is
        // filled.
        buffer.open(QIODevice::ReadOnly);
        source = &buffer;
    }
    QImageReader reader(source, QByteArrayLiteral("bmp"));
    // The reader goes by the format named above, not by what the content looks like.
    reader.setDecideFormatFromContent(false);
    QImage picture = reader.read();
    if (picture.isNull())
        ThrowLoadError(path, reader.errorString());
    return picture;
}

QImage LoadPicture(const std::filesystem::path& path) { return LoadPicture(FromFilesystemPath(path)); }

} // namespace kelvarin::qt_common
