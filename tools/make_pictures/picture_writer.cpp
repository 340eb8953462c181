#include "picture_writer.h"

#include "logo_painter.h"
#include "tile_painter.h"

#include "core/pictures/picture_directory.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"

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
    // Read back as the editor reads it: a file the editor would refuse is
    // never laid as one of its pictures.
    try {
        qt_common::LoadPicture(path);
    } catch (const qt_common::PictureLoadError& failure) {
        throw WriteError(QStringLiteral("wrote %1, but it cannot be loaded: %2").arg(path, failure.reason()));
    }
}

void WriteAllPictures(const QString& directory)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw WriteError(QStringLiteral("cannot create the picture directory %1").arg(directory));
    // Each file is named as the editor names the one it loads.
    const PictureDirectory pictureDir = qt_common::ToPictureDirectory(directory);
    auto pathOf = [&](std::string_view fileName) {
        return qt_common::FromFilesystemPath(pictureDir.FilePath(fileName));
    };
    for (const TilePictureFile& tile : AllTilePictureFiles())
        SaveBitmap(PaintTile(tile.set, tile.objectNumber), pathOf(tile.fileName));
    SaveBitmap(PaintLogo(), pathOf(kLogoFileName));
}

} // namespace kelvarin::tools
