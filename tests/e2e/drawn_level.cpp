#include "drawn_level.h"

#include "editor_screen.h"

#include <QRect>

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

// Whether a 16 x 16 cell of the screen shows the picture; an empty picture
// stands for a cleared cell, which shows one colour only.
bool CellShows(const QImage& screen, QPoint topLeft, const QImage& picture)
{
    if (!QRect(QPoint(0, 0), screen.size()).contains(QRect(topLeft, QSize(16, 16))))
        return false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb seen = screen.pixel(topLeft + QPoint(x, y));
            const QRgb expected = picture.isNull() ? screen.pixel(topLeft) : picture.pixel(x, y);
            if (qRed(seen) != qRed(expected) || qGreen(seen) != qGreen(expected) || qBlue(seen) != qBlue(expected))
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

QStringList Level0Pictures::wrongCells(const QImage& screen, QPoint clientArea) const
{
    QStringList wrong;
    for (int index = 0; index < kTilesPerLevel; ++index) {
        const TilePosition tile = TilePosition::FromIndex(index);
        const QPoint topLeft = clientArea + CellTopLeft(tile.column(), tile.row());
        if (!CellShows(screen, topLeft, pictures_[index % pictures_.size()]))
            wrong << QStringLiteral("%1,%2").arg(tile.column()).arg(tile.row());
    }
    return wrong;
}

} // namespace kelvarin::testing
