#pragma once

// The levels the editor benchmarks open: level 0 cycles through every object
// number that has a picture there, so that each of its 143 cells loads one;
// the other levels are random.

#include "core/level/level_grid.h"
#include "core/pictures/tile_picture_path.h"
#include "support/synthetic_rom.h"

#include <vector>

namespace kelvarin::bench {

inline LevelGrid LevelsWithAPictureInEveryCell()
{
    std::vector<ObjectNumber> pictured;
    for (int n = 0; n <= 255; ++n) {
        if (TilePictureFileName(0, static_cast<ObjectNumber>(n)))
            pictured.push_back(static_cast<ObjectNumber>(n));
    }
    LevelGrid levels = testing::RandomLevelGrid(7);
    for (int i = 0; i < kTilesPerLevel; ++i)
        levels(0, TilePosition::FromIndex(i)) = pictured[static_cast<std::size_t>(i) % pictured.size()];
    return levels;
}

} // namespace kelvarin::bench
