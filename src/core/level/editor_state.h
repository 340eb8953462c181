#pragma once

#include "core/pictures/picture_directory.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvarin {

// One object number of a level map: what the game puts on that tile.
using ObjectNumber = std::uint8_t;

inline constexpr int kLevelCount = 39;
inline constexpr int kRowCount = 11;
inline constexpr int kColumnCount = 13;
inline constexpr int kTilesPerLevel = kRowCount * kColumnCount;   // 143
inline constexpr int kLevelGridSize = kLevelCount * kTilesPerLevel; // 5,577

// Tiles are numbered row by row from the top left; map cell i shows tile i.
constexpr int TileIndex(int row, int column) { return row * kColumnCount + column; }
constexpr int TileRow(int tileIndex) { return tileIndex / kColumnCount; }
constexpr int TileColumn(int tileIndex) { return tileIndex % kColumnCount; }

// The object numbers of all 39 levels. Cells are kept level-major, then row,
// then column, which is also their order in the ROM image's level block.
class LevelGrid {
public:
    using Cells = std::array<ObjectNumber, kLevelGridSize>;

    static constexpr int CellOffset(int level, int row, int column)
    {
        return level * kTilesPerLevel + TileIndex(row, column);
    }

    ObjectNumber& operator()(int level, int row, int column) { return cells_[CellOffset(level, row, column)]; }
    ObjectNumber operator()(int level, int row, int column) const { return cells_[CellOffset(level, row, column)]; }

    Cells& cells() { return cells_; }
    const Cells& cells() const { return cells_; }

    friend bool operator==(const LevelGrid&, const LevelGrid&) = default;

private:
    Cells cells_{};
};

// What the editor's procedures share for the whole run. Everything starts at
// zero; PictureDir is recorded once at start-up and never changes afterwards.
struct EditorState {
    kelvarin::LevelGrid LevelGrid;
    std::uint8_t CurrentLevel = 0;  // 0 to 38, the level shown in the map
    std::uint8_t CurrentRow = 0;    // 0 to 10, the selected tile's row (Y)
    std::uint8_t CurrentColumn = 0; // 0 to 12, the selected tile's column (X)
    PictureDirectory PictureDir;    // where tile pictures and the logo are read from
};

} // namespace kelvarin
