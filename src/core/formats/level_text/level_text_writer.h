#pragma once

#include "core/level/level_grid.h"

#include <span>
#include <string>

namespace kelvarin::text {

// The plain-text form of levels, stable and friendly to diff: for each level
// a header line `level N "NAME"` (N the level number 0 to 38, NAME its
// catalogue name), then its 11 rows of 13 object numbers, each right-aligned
// in width 3 and separated by one blank; a blank line between levels. Every
// line ends in "\n". Levels are written in the order given.
std::string WriteLevelText(const LevelGrid& grid, std::span<const int> levels);

// The header line of a level, without its line end.
std::string LevelHeaderLine(int level);

} // namespace kelvarin::text
