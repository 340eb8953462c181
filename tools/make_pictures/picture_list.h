#pragma once

#include "core/pictures/picture_set.h"

#include <string>
#include <vector>

namespace kelvarin::tools {

// One tile picture file the editor can ask for: its set, its object number
// and its file name ("BOSS30.bmp").
struct TilePicture {
    PictureSet set;
    int objectNumber;
    std::string fileName;
};

// Every tile picture the editor can ask for, once each, sorted by file name.
// The names come from the editor's own picture rule over every level and
// object number, so the files always match what the editor loads.
std::vector<TilePicture> AllTilePictures();

} // namespace kelvarin::tools
