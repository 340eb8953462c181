#pragma once

#include "core/level/level_grid.h"
#include "core/pictures/picture_directory.h"

#include <cstdint>

namespace kelvarin {

// What the editor's procedures share for the whole run. Everything starts at
// zero; PictureDir is recorded once at start-up and never changes afterwards.
struct EditorState {
    LevelGrid Levels;               // the object numbers of all 39 levels
    std::uint8_t CurrentLevel = 0;  // 0 to 38, the level shown in the map
    std::uint8_t CurrentRow = 0;    // 0 to 10, the selected tile's row (Y)
    std::uint8_t CurrentColumn = 0; // 0 to 12, the selected tile's column (X)
    PictureDirectory PictureDir;    // where tile pictures and the logo are read from
};

} // namespace kelvarin
