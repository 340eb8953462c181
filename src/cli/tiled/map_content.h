#pragma once

// What a Tiled map file says, whichever of Tiled's formats it is in, before
// it is taken for a level.

#include "cli/tiled/tiled_format.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kelvarin::cli::tiled {

// The numbers a map may give: a size in tiles or pixels as Tiled keeps it (a
// 32-bit int, not below 0), and a gid or a tileset's first gid (32 bits).
// A number outside its range, or not whole, is refused before it is taken.
inline constexpr qint64 kLargestMapDimension = 2147483647;
inline constexpr qint64 kLargestGid = 4294967295;

struct TilesetReference {
    qint64 firstGid = 0;
    QString name; // an embedded tileset's name, or the base name of its file ("A" for tilesets/A.tsj)
};

struct MapContent {
    MapPlace mapPlace; // the map's own element (TMX)
    QString orientation;
    qint64 width = 0;
    qint64 height = 0;
    qint64 tileWidth = 0;
    qint64 tileHeight = 0;
    bool infinite = false;
    std::optional<QString> level; // the level property's value as written
    MapPlace levelPlace;
    std::vector<TilesetReference> tilesets;
    int tileLayers = 0;
    MapPlace secondLayerPlace; // where a second tile layer starts (TMX)
    std::vector<quint32> gids;  // the first tile layer's cells, flags included
    MapPlace dataPlace;         // where they are (TMX)
};

// Reads a map in Tiled's JSON format (.tmj, .json). Throws MapFault.
MapContent ReadJsonMap(const QByteArray& bytes);

// Reads a map in Tiled's XML format (.tmx). Throws MapFault.
MapContent ReadTmxMap(const QByteArray& bytes);

// Either, told by the first character that is not white space. Throws
// MapFault for anything that is not a map.
MapContent ReadTiledMap(const QByteArray& bytes);

// A tile layer's data as Tiled writes it: "csv", or "base64" with no,
// "zlib" or "gzip" compression; gives the gids, flags included. Throws
// MapFault (at `place`) for data that cannot be read.
std::vector<quint32> DecodeLayerData(const QByteArray& text, const QString& encoding, const QString& compression,
                                     MapPlace place);

// Takes the map for a level: checks its shape, its level property, its one
// tile layer and every cell's tile. Throws MapFault.
LevelMap CheckLevelMap(const MapContent& map);

} // namespace kelvarin::cli::tiled
