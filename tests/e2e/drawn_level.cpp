#include "drawn_level.h"

#include "core/pictures/picture_set.h"
#include "editor_screen.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace kelvarin::testing {

namespace {

// Object numbers laid over level 0 (picture set A), cycling through the map,
// and the picture each one shows there; an empty name is a cleared cell.
struct ObjectPicture {
    ObjectNumber object;
    const char* picture;
};
constexpr std::array<ObjectPicture, 10> kLevel0Objects{{
    {0, "A0.bmp"},
    {1, "A1.bmp"},
    {3, "COMMON3.bmp"},
    {24, "COMMON24.bmp"},
    {25, "A25.bmp"},
    {44, "A44.bmp"},
    {77, "COMMON77.bmp"},
    {85, "A85.bmp"},
    {45, ""},
    {100, ""},
}};

// Whether a cell of the screen shows the picture at `scale`, its top-left
// corner at `corner`; an empty picture stands for a cleared cell, which shows
// one colour only. The cell covers the pixels whose centres lie in it, and
// each shows the picture's pixel under its centre (nearest neighbour); at
// scale 1 and a whole-pixel corner, the picture pixel for pixel. `screen` is
// in Format_RGB32.
bool CellShows(const QImage& screen, QPointF corner, qreal scale, const QImage& picture)
{
    const qreal side = kTilePixels * scale;
    const int left = int(std::ceil(corner.x() - 0.5));
    const int top = int(std::ceil(corner.y() - 0.5));
    const int right = int(std::ceil(corner.x() + side - 0.5));
    const int bottom = int(std::ceil(corner.y() + side - 0.5));
    if (left < 0 || top < 0 || right > screen.width() || bottom > screen.height() || left >= right || top >= bottom)
        return false;
    const QRgb cleared = screen.pixel(left, top) & RGB_MASK;
    for (int y = top; y < bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        const int v = std::clamp(int(std::floor((y + 0.5 - corner.y()) / scale)), 0, kTilePixels - 1);
        for (int x = left; x < right; ++x) {
            QRgb expected = cleared;
            if (!picture.isNull()) {
                const int u = std::clamp(int(std::floor((x + 0.5 - corner.x()) / scale)), 0, kTilePixels - 1);
                expected = picture.pixel(u, v) & RGB_MASK;
            }
            if ((line[x] & RGB_MASK) != expected)
                return false;
        }
    }
    return true;
}

} // namespace

LevelGrid LevelsWithKnownPictures()
{
    LevelGrid levels;
    for (int index = 0; index < kTilesPerLevel; ++index)
        levels(0, TilePosition::FromIndex(index)) = kLevel0Objects[index % kLevel0Objects.size()].object;
    return levels;
}

std::optional<QString> Level0Pictures::load(const QDir& pictureFolder)
{
    for (std::size_t i = 0; i < kLevel0Objects.size(); ++i) {
        const QString name = QString::fromLatin1(kLevel0Objects[i].picture);
        if (name.isEmpty())
            continue;
        pictures_[i] = QImage(pictureFolder.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (pictures_[i].size() != QSize(16, 16))
            return QStringLiteral("%1 is not a 16 x 16 picture").arg(pictureFolder.filePath(name));
    }
    return std::nullopt;
}

QStringList Level0Pictures::wrongCells(const QImage& screen, QPointF clientArea, qreal scale, qreal slack) const
{
    const QImage rgb = screen.convertToFormat(QImage::Format_RGB32);
    // The cells wrong with the map's corner at `corner`; the count stops
    // once it reaches `enough`.
    auto wrongAt = [&](QPointF corner, qsizetype enough) {
        QStringList wrong;
        for (int index = 0; index < kTilesPerLevel && wrong.size() < enough; ++index) {
            const TilePosition tile = TilePosition::FromIndex(index);
            const QPointF cell = corner + QPointF(CellTopLeft(tile.column(), tile.row()) - CellTopLeft(0, 0)) * scale;
            if (!CellShows(rgb, cell, scale, pictures_[index % pictures_.size()]))
                wrong << QStringLiteral("%1,%2").arg(tile.column()).arg(tile.row());
        }
        return wrong;
    };
    // The corner where the fewest cells are wrong, tried in eighths of a
    // pixel around the one `clientArea` gives.
    const QPointF corner = clientArea + QPointF(CellTopLeft(0, 0)) * scale;
    const int steps = int(std::ceil(slack * 8));
    QStringList fewest = wrongAt(corner, kTilesPerLevel + 1);
    for (int dy = -steps; dy <= steps && !fewest.isEmpty(); ++dy) {
        for (int dx = -steps; dx <= steps && !fewest.isEmpty(); ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            QStringList wrong = wrongAt(corner + QPointF(dx, dy) / 8, fewest.size());
            if (wrong.size() < fewest.size())
                fewest = std::move(wrong);
        }
    }
    return fewest;
}

} // namespace kelvarin::testing
