// A Tiled map taken for one level of the game.

#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"
#include "core/pictures/level_catalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelvarin::cli::tiled {
namespace {

int LevelOf(const MapContent& map)
{
    if (!map.level)
        throw MapFault(QtMessage(MessageId::MapNoLevel), map.mapPlace);
    static const QRegularExpression plainNumber(QStringLiteral("^(0|[1-9][0-9]?)$"));
    const QString text = map.level->trimmed();
    if (!plainNumber.match(text).hasMatch() || text.toInt() >= kLevelCount)
        throw MapFault(QtMessage(MessageId::MapInvalidLevel, {*map.level}), map.levelPlace);
    return text.toInt();
}

// The tileset a gid belongs to: the one with the largest first gid not above it.
const TilesetReference* OwnerOf(const std::vector<TilesetReference>& tilesets, quint32 gid)
{
    const TilesetReference* owner = nullptr;
    for (const TilesetReference& tileset : tilesets) {
        if (tileset.firstGid >= 1 && tileset.firstGid <= gid && (!owner || tileset.firstGid > owner->firstGid))
            owner = &tileset;
    }
    return owner;
}

} // namespace

LevelMap CheckLevelMap(const MapContent& map)
{
    const MapPlace at = map.mapPlace;
    if (map.orientation != QLatin1String("orthogonal"))
        throw MapFault(QtMessage(MessageId::MapOrientation, {map.orientation}), at);
    if (map.infinite)
        throw MapFault(QtMessage(MessageId::MapInfinite), at);
    if (map.width != kColumnCount || map.height != kRowCount)
        throw MapFault(QtMessage(MessageId::MapSize, {QString::number(map.width), QString::number(map.height)}), at);
    if (map.tileWidth != kTilePixels || map.tileHeight != kTilePixels)
        throw MapFault(
            QtMessage(MessageId::MapTileSize, {QString::number(map.tileWidth), QString::number(map.tileHeight)}), at);

    LevelMap level;
    level.level = LevelOf(map);
    if (map.tileLayers == 0)
        throw MapFault(QtMessage(MessageId::MapNoTileLayer), at);
    if (map.tileLayers > 1)
        throw MapFault(QtMessage(MessageId::MapTileLayers, {QString::number(map.tileLayers)}), map.secondLayerPlace);
    if (map.gids.size() != static_cast<std::size_t>(kTilesPerLevel))
        throw MapFault(QtMessage(MessageId::MapLayerCells, {QString::number(map.gids.size())}), map.dataPlace);

    const QString setName = TilesetName(LevelPictureSet(level.level));
    const auto ours = std::find_if(map.tilesets.begin(), map.tilesets.end(),
                                   [&](const TilesetReference& tileset) { return tileset.name == setName; });
    if (ours == map.tilesets.end() || ours->firstGid < 1)
        throw MapFault(QtMessage(MessageId::MapNoTileset, {setName, QString::number(level.level)}), at);

    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const TilePosition position = TilePosition::FromIndex(tile);
        const QString x = QString::number(position.column());
        const QString y = QString::number(position.row());
        const quint32 written = map.gids[static_cast<std::size_t>(tile)];
        if (written & kFlipFlags)
            throw MapFault(QtMessage(MessageId::MapFlippedTile, {x, y}), map.dataPlace);
        if (written == 0)
            throw MapFault(QtMessage(MessageId::MapEmptyCell, {x, y}), map.dataPlace);
        const TilesetReference* owner = OwnerOf(map.tilesets, written);
        if (!owner)
            throw MapFault(QtMessage(MessageId::MapGidOutsideTilesets, {x, y, QString::number(written)}), map.dataPlace);
        if (owner != &*ours)
            throw MapFault(QtMessage(MessageId::MapOtherTileset,
                                   {x, y, owner->name, QString::number(level.level), setName}),
                           map.dataPlace);
        const qint64 tileId = written - ours->firstGid;
        if (tileId >= kTilesetTileCount)
            throw MapFault(QtMessage(MessageId::MapGidOutsideSet,
                                   {x, y, QString::number(written), setName, QString::number(ours->firstGid),
                                    QString::number(ours->firstGid + kTilesetTileCount - 1)}),
                           map.dataPlace);
        level.cells[static_cast<std::size_t>(tile)] = static_cast<ObjectNumber>(tileId);
    }
    return level;
}

} // namespace kelvarin::cli::tiled
