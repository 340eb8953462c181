// A Tiled map taken for one level of the game.

#include "cli/messages.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"
#include "core/pictures/level_catalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelvarin::cli::tiled {
namespace {

// Gives the level property as a number from 0 to kLevelCount - 1. A missing property is reported
// at the map, a bad one at the property itself.
int LevelOf(const MapContent& map)
{
    if (!map.level)
        throw MapFault(Message(MessageId::MapNoLevel), map.mapPlace);
    // At most two digits and no leading zero: "7" passes, while "07", "7.5" and "-1" are refused.
    // The match also keeps toInt from failing or overflowing.
    static const QRegularExpression plainNumber(QStringLiteral("^(0|[1-9][0-9]?)$"));
    const QString text = map.level->trimmed();
    if (!plainNumber.match(text).hasMatch() || text.toInt() >= kLevelCount)
        throw MapFault(Message(MessageId::MapInvalidLevel, {StdText(*map.level)}), map.levelPlace);
    return text.toInt();
}

// The tileset a gid belongs to: the one with the largest first gid not above it.
const TilesetReference* OwnerOf(const std::vector<TilesetReference>& tilesets, quint32 gid)
{
    // With first gids 1 and 257, gid 300 belongs to the second. A reference without a usable first
    // gid (-1 or 0) is passed over, and null means that the gid lies below every usable one.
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
        throw MapFault(Message(MessageId::MapOrientation, {StdText(map.orientation)}), at);
    // Tested before the layers are counted: ReadJsonMap skips the layers of an infinite map, which
    // would otherwise be refused for having no tile layer.
    if (map.infinite)
        throw MapFault(Message(MessageId::MapInfinite), at);
    if (map.width != kColumnCount || map.height != kRowCount)
        throw MapFault(Message(MessageId::MapSize, {std::to_string(map.width), std::to_string(map.height)}), at);
    if (map.tileWidth != kTilePixels || map.tileHeight != kTilePixels)
        throw MapFault(
            Message(MessageId::MapTileSize, {std::to_string(map.tileWidth), std::to_string(map.tileHeight)}), at);

    LevelMap level;
    level.level = LevelOf(map);
    if (map.tileLayers == 0)
        throw MapFault(Message(MessageId::MapNoTileLayer), at);
    // The JSON reader counts further tile layers but keeps only the first one's gids, so the count
    // is what reveals them.
    if (map.tileLayers > 1)
        throw MapFault(Message(MessageId::MapTileLayers, {std::to_string(map.tileLayers)}), map.secondLayerPlace);
    // The loop below indexes the gids without a check of its own and depends on this exact size.
    if (map.gids.size() != static_cast<std::size_t>(kTilesPerLevel))
        throw MapFault(Message(MessageId::MapLayerCells, {std::to_string(map.gids.size())}), map.dataPlace);

    // The level decides which tileset the map must use; the match is by name, and the first of
    // that name counts.
    const QString setName = TilesetName(LevelPictureSet(level.level));
    const auto ours = std::find_if(map.tilesets.begin(), map.tilesets.end(),
                                   [&](const TilesetReference& tileset) { return tileset.name == setName; });
    if (ours == map.tilesets.end() || ours->firstGid < 1)
        throw MapFault(Message(MessageId::MapNoTileset, {StdText(setName), std::to_string(level.level)}), at);

    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const TilePosition position = TilePosition::FromIndex(tile);
        const std::string x = std::to_string(position.column());
        const std::string y = std::to_string(position.row());
        const quint32 written = map.gids[static_cast<std::size_t>(tile)];
        // Flags are tested before the owner is sought, since a flagged gid such as 0x80000001 is a
        // huge number and would be put down to the wrong tileset.
        if (written & kFlipFlags)
            throw MapFault(Message(MessageId::MapFlippedTile, {x, y}), map.dataPlace);
        if (written == 0)
            throw MapFault(Message(MessageId::MapEmptyCell, {x, y}), map.dataPlace);
        const TilesetReference* owner = OwnerOf(map.tilesets, written);
        if (!owner)
            throw MapFault(Message(MessageId::MapGidOutsideTilesets, {x, y, std::to_string(written)}), map.dataPlace);
        // Compares addresses in map.tilesets, not names, so a second tileset with the same name
        // still counts as another one.
        if (owner != &*ours)
            throw MapFault(Message(MessageId::MapOtherTileset,
                                   {x, y, StdText(owner->name), std::to_string(level.level), StdText(setName)}),
                           map.dataPlace);
        // Not below 0, because the owner's first gid is not above the gid. With first gid 1, gid 8
        // gives tile 7, and gid 257 gives 256, one past the set's last tile.
        const qint64 tileId = written - ours->firstGid;
        if (tileId >= kTilesetTileCount)
            throw MapFault(Message(MessageId::MapGidOutsideSet,
                                   {x, y, std::to_string(written), StdText(setName), std::to_string(ours->firstGid),
                                    std::to_string(ours->firstGid + kTilesetTileCount - 1)}),
                           map.dataPlace);
        level.cells[static_cast<std::size_t>(tile)] = static_cast<ObjectNumber>(tileId);
    }
    return level;
}

} // namespace kelvarin::cli::tiled
