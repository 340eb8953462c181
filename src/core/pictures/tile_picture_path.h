#pragma once

#include "core/pictures/picture_directory.h"
#include "core/pictures/picture_set.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

// The set whose picture a tile shows in that level, or nothing when it shows
// none: COMMON for its numbers in every level, else the level's own set when
// that has a picture for the number. Level is 0 to 38.
std::optional<PictureSet> TilePictureSet(int level, std::uint8_t objectNumber);

// A set's file name for an object number: the prefix, the number in plain
// decimal and ".bmp", e.g. "BOSS30.bmp". Says nothing of whether the set has
// that picture.
std::string PictureFileName(PictureSet set, std::uint8_t objectNumber);

// The picture file name for a tile, e.g. "BOSS30.bmp", or nothing when the
// tile shows no picture in that level. Level is 0 to 38.
std::optional<std::string> TilePictureFileName(int level, std::uint8_t objectNumber);

// The tile's picture file in the picture directory (see
// PictureDirectory::FilePath), or nothing. Never touches the disk: whether
// the file exists is the loader's concern.
std::optional<std::filesystem::path> TilePicturePath(const PictureDirectory& pictureDir, int level,
                                                     std::uint8_t objectNumber);

// One tile picture file the program can ask for.
struct TilePictureFile {
    PictureSet set;
    std::uint8_t objectNumber;
    std::string fileName; // "BOSS30.bmp"
};

// Every tile picture file the program can ask for, once each (195), by set
// in PictureSet order and then by object number.
const std::vector<TilePictureFile>& AllTilePictureFiles();

} // namespace kelvarin
