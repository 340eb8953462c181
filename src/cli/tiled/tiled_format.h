#pragma once

// What kelvarin-cli writes and reads as Tiled maps: one level per map, one
// tile layer of object numbers, one tileset per picture set whose tile ids
// are the object numbers.

#include "core/level/level_grid.h"
#include "core/pictures/picture_set.h"

#include <QString>

#include <array>
#include <exception>
#include <string>

namespace kelvarin::cli::tiled {

inline constexpr int kTilesetTileCount = 256; // tile id = object number
inline constexpr int kTilesetColumns = 16;
inline constexpr int kAtlasPixels = kTilesetColumns * kTilePixels; // 256 × 256

// The top bits of a gid say how the tile is flipped or rotated; the rest is
// the gid itself.
inline constexpr quint32 kFlipFlags = 0xF0000000u;

inline constexpr char kLayerName[] = "objects";
inline constexpr char kLevelProperty[] = "level";
inline constexpr char kNameProperty[] = "name";
inline constexpr char kTilesetFolder[] = "tilesets";

// "level-07.tmj"
QString MapFileName(int level);
// "A", the tileset's name and the base name of its files.
QString TilesetName(PictureSet set);

// Where a fault lies in a map file: line and column, both from 1; 0 when the
// format keeps no positions there.
struct MapPlace {
    qint64 line = 0;
    qint64 column = 0;
};

// A map refused, and why, in the tool's words (UTF-8).
class MapFault : public std::exception {
public:
    MapFault(std::string reason, MapPlace place = {}) : reason_(std::move(reason)), place_(place) {}
    const std::string& reason() const { return reason_; }
    MapPlace place() const { return place_; }
    const char* what() const noexcept override { return "map refused"; }

private:
    std::string reason_;
    MapPlace place_;
};

// One level's cells as a map holds them, row by row from the top left.
struct LevelMap {
    int level = 0;
    std::array<ObjectNumber, kTilesPerLevel> cells{};
};

} // namespace kelvarin::cli::tiled
