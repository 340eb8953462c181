#pragma once

#include "core/level/level_grid.h"
#include "core/formats/level_text/level_text_fault.h"

#include <array>
#include <string_view>
#include <vector>

namespace kelvarin::text {

// One level read from the text.
struct ImportedLevel {
    int level = 0;
    std::array<ObjectNumber, kTilesPerLevel> tiles{}; // by TileIndex
};

// What the reader found: the levels, in the order they appear, and every fault.
// The levels are only fit to be stored when there is no fault.
struct LevelTextReading {
    std::vector<ImportedLevel> levels;
    std::vector<TextFaultAt> faults;

    bool ok() const { return faults.empty(); }
};

// Reads the form that WriteLevelText writes: any levels, in any order, each at
// most once. It is lenient where that is harmless (blanks and tabs between and
// around numbers, several blank lines, "\r\n" line ends, a UTF-8 byte order
// mark, a header without its name) and strict about everything that decides
// what gets stored. It goes on after a fault so that all of them are reported.
LevelTextReading ReadLevelText(std::string_view text);

// Stores the levels into the grid; the other levels stay as they are.
void StoreImportedLevels(const std::vector<ImportedLevel>& levels, LevelGrid& grid);

} // namespace kelvarin::text
