/*
 * Turns one level of a grid into an image and an image into PNG bytes. RenderLevel first collects
 * the picture path of each cell and lets RefuseMissingPictures stop the work before anything is
 * loaded, then copies the pictures into a transparent canvas and enlarges the result. The pixel
 * loops read and write rows as QRgb, so the images they handle must be in a 32-bit format;
 * LoadTilePicture's conversion and the canvas both use ARGB32.
 */
#include "cli/level_renderer.h"

#include "cli/command_io.h"
#include "cli/file_arguments.h"
#include "cli/messages.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/picture_loading.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <map>
#include <stdexcept>

namespace kelvarin::cli {
namespace {

// Nearest-neighbour enlargement by a whole factor, pixel for pixel.
QImage Enlarged(const QImage& image, int scale)
{
    // A scale of 1 needs no copy. The scale must be at least 1, as it is a divisor below; at 32 a
    // 208 × 176 level becomes 6656 × 5632.
    if (scale == 1)
        return image;
    QImage large(image.width() * scale, image.height() * scale, image.format());
    for (int y = 0; y < large.height(); ++y) {
        // Integer division picks the source row: at scale 3, rows 0 to 2 come from row 0 and rows
        // 3 to 5 from row 1.
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            to[x] = from[x / scale];
    }
    return large;
}

constexpr int kMissingNamed = 3;

} // namespace

QImage LoadTilePicture(const std::filesystem::path& path)
{
    using qt_common::PictureLoadError;
    try {
        return qt_common::LoadPicture(path).convertToFormat(QImage::Format_ARGB32);
    } catch (const PictureLoadError& failure) {
        switch (failure.kind()) {
        case PictureLoadError::Kind::Missing:
        case PictureLoadError::Kind::NotAFile:
            throw Refusal(ArgumentOfPath(path), Message(MessageId::PictureMissing));
        case PictureLoadError::Kind::CannotRead:
        case PictureLoadError::Kind::NotABitmap:
            // Both kinds leave the switch for the refusal below it.
            break;
        }
        throw Refusal(ArgumentOfPath(path), Message(MessageId::PictureUnreadable));
    }
}

void CopyIntoCell(QImage& canvas, const QImage& picture, QPoint cell)
{
    // A 20 × 10 picture gives 16 columns of 10 rows. The cell itself must lie wholly inside the
    // canvas, as only the picture's size is limited here.
    const int width = std::min(picture.width(), kTilePixels);
    const int height = std::min(picture.height(), kTilePixels);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(cell.y() + y)) + cell.x();
        std::copy(from, from + width, to);
    }
}

void RefuseMissingPictures(const std::vector<std::filesystem::path>& needed, const PictureDirectory& pictureDir,
                           MessageId message)
{
    std::vector<std::filesystem::path> missing;
    for (const auto& path : needed) {
        // With an error code the check returns false instead of throwing, so a path that cannot be
        // examined counts as missing too.
        std::error_code error;
        // Cells share pictures, so a path can come many times in `needed`; it is counted and named
        // once.
        if (std::find(missing.begin(), missing.end(), path) == missing.end()
            && !std::filesystem::is_regular_file(path, error))
            missing.push_back(path);
    }
    if (missing.size() < 2)
        return;
    std::string named;
    for (std::size_t i = 0; i < missing.size() && i < kMissingNamed; ++i)
        named += (i == 0 ? "" : ", ") + ArgumentOfPath(missing[i].filename());
    // With five missing, the count says 5 and three names are followed by the dots.
    if (missing.size() > kMissingNamed)
        named += ", ...";
    throw Refusal(pictureDir.Utf8Text(), Message(message, {std::to_string(missing.size()), named}));
}

QImage RenderLevel(const LevelGrid& grid, int level, const PictureDirectory& pictureDir, int scale)
{
    std::vector<std::filesystem::path> needed;
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        if (auto path = TilePicturePath(pictureDir, level, grid(level, TilePosition::FromIndex(tile))))
            needed.push_back(std::move(*path));
    }
    RefuseMissingPictures(needed, pictureDir, MessageId::PicturesMissing);
    QImage canvas(kLevelPixelWidth, kLevelPixelHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);

    std::map<std::filesystem::path, QImage> loaded; // a level uses few pictures many times
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const TilePosition position = TilePosition::FromIndex(tile);
        const auto path = TilePicturePath(pictureDir, level, grid(level, position));
        if (!path)
            continue;
        auto found = loaded.find(*path);
        if (found == loaded.end())
            found = loaded.emplace(*path, LoadTilePicture(*path)).first;
        // Column 2, row 3 starts at pixel (32, 48).
        CopyIntoCell(canvas, found->second, QPoint(position.column(), position.row()) * kTilePixels);
    }
    return Enlarged(canvas, scale);
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A failed encoding is a runtime_error, not a Refusal, as no file given by the user is
    // involved.
    if (!writer.write(image))
        throw std::runtime_error(Message(MessageId::PngNotEncoded));
    return bytes;
}

} // namespace kelvarin::cli
