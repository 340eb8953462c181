#include "cli/level_renderer.h"

#include "cli/command_io.h"
#include "cli/messages.h"
#include "core/pictures/tile_picture_path.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QStringList>

namespace kelvarin::cli {
namespace {

QImage LoadPicture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Refusal(path, Message(MessageId::PictureMissing));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull())
        throw Refusal(path, Message(MessageId::PictureUnreadable));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

void CopyIntoCell(QImage& canvas, const QImage& picture, int row, int column)
{
    const int width = std::min(picture.width(), kCellPixels);
    const int height = std::min(picture.height(), kCellPixels);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(row * kCellPixels + y)) + column * kCellPixels;
        std::copy(from, from + width, to);
    }
}

// Nearest-neighbour enlargement by a whole factor, pixel for pixel.
QImage Enlarged(const QImage& image, int scale)
{
    if (scale == 1)
        return image;
    QImage large(image.width() * scale, image.height() * scale, image.format());
    for (int y = 0; y < large.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            to[x] = from[x / scale];
    }
    return large;
}

} // namespace

namespace {

constexpr int kMissingNamed = 3;

// Refuses a level whose pictures are not all in the directory, saying how
// many are missing and naming the first few; one missing picture is named
// with its path.
void RefuseMissingPictures(const LevelGrid& grid, int level, const QString& pictureDir)
{
    const std::string dir = QFile::encodeName(pictureDir).toStdString();
    QStringList missing;
    QStringList missingNames;
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const auto path = TilePicturePath(dir, level, grid(level, TileRow(tile), TileColumn(tile)));
        if (!path)
            continue;
        const QString picturePath = QFile::decodeName(QByteArray::fromStdString(*path));
        if (!missing.contains(picturePath) && !QFileInfo(picturePath).isFile()) {
            missing << picturePath;
            missingNames << QFileInfo(picturePath).fileName();
        }
    }
    if (missing.isEmpty())
        return;
    if (missing.size() == 1)
        throw Refusal(missing.first(), Message(MessageId::PictureMissing));
    QString named = missingNames.mid(0, kMissingNamed).join(QStringLiteral(", "));
    if (missing.size() > kMissingNamed)
        named += QStringLiteral(", ...");
    throw Refusal(pictureDir, Message(MessageId::PicturesMissing, {QString::number(missing.size()), named}));
}

} // namespace

QImage RenderLevel(const LevelGrid& grid, int level, const QString& pictureDir, int scale)
{
    RefuseMissingPictures(grid, level, pictureDir);
    QImage canvas(kLevelPixelWidth, kLevelPixelHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);

    const std::string dir = QFile::encodeName(pictureDir).toStdString();
    QHash<QString, QImage> loaded; // a level uses few pictures many times
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const int row = TileRow(tile);
        const int column = TileColumn(tile);
        const auto path = TilePicturePath(dir, level, grid(level, row, column));
        if (!path)
            continue;
        const QString picturePath = QFile::decodeName(QByteArray::fromStdString(*path));
        auto found = loaded.find(picturePath);
        if (found == loaded.end())
            found = loaded.insert(picturePath, LoadPicture(picturePath));
        CopyIntoCell(canvas, *found, row, column);
    }
    return Enlarged(canvas, scale);
}

} // namespace kelvarin::cli
