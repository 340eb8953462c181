#include "picture_writer.h"

#include "logo_painter.h"
#include "picture_list.h"
#include "tile_painter.h"

#include <QDir>
#include <QImageWriter>

#include <stdexcept>

namespace kelvarin::tools {
namespace {

constexpr int kDotsPerMeterAt96Dpi = 3780;

std::runtime_error WriteError(const QString& what)
{
    return std::runtime_error(what.toLocal8Bit().toStdString());
}

} // namespace

void SaveBitmap(const QImage& image, const QString& path)
{
    // Qt writes 24 bits per pixel for an opaque 24-bit image.
    QImage bitmap = image.convertToFormat(QImage::Format_RGB888);
    bitmap.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    bitmap.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    QImageWriter writer(path, "bmp");
    if (!writer.write(bitmap))
        throw WriteError(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
}

void WriteAllPictures(const QString& directory)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw WriteError(QStringLiteral("cannot create the picture directory %1").arg(directory));
    for (const TilePicture& tile : AllTilePictures())
        SaveBitmap(PaintTile(tile.set, tile.objectNumber), dir.filePath(QString::fromStdString(tile.fileName)));
    SaveBitmap(PaintLogo(), dir.filePath(QStringLiteral("logo.bmp")));
}

} // namespace kelvarin::tools
