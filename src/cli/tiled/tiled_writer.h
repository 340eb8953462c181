#pragma once

#include "cli/tiled/tiled_format.h"
#include "core/level/level_grid.h"
#include "core/pictures/picture_directory.h"
#include "core/pictures/picture_set.h"

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <vector>

namespace kelvarin::cli::tiled {

// A level as a Tiled map in JSON (.tmj), as Tiled 1.8 reads it: orthogonal,
// 13 × 11 tiles of 16 × 16, one tile layer "objects" whose tiles come from
// the tileset of the level's picture set, referred to as
// "tilesets/<SET>.tsj" beside the map; map properties "level" and "name".
QByteArray LevelMapJson(const LevelGrid& grid, int level);

// The tileset of a picture set in JSON (.tsj): 256 tiles of 16 × 16, tile id
// = object number, 16 columns, the atlas "<SET>.png" beside it.
QByteArray TilesetJson(PictureSet set);

// The tileset's atlas picture: tile n shows the picture file the editor
// shows for object number n in a level of the set, loaded by the editor's
// loader and cut to the tile; a number without a picture in the set shows a
// plain placeholder that shows the number. Throws Refusal for a picture file
// the editor would refuse.
QImage TilesetAtlas(PictureSet set, const PictureDirectory& pictureDir);

// The placeholder tile of a number with no picture.
QImage PlaceholderTile(int objectNumber);

// The picture files the atlases of these sets are drawn from.
std::vector<std::filesystem::path> TilesetPictureFiles(const std::vector<PictureSet>& sets,
                                                       const PictureDirectory& pictureDir);

} // namespace kelvarin::cli::tiled
