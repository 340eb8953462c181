#pragma once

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

// A tile's row (0 to 10, from the top) and column (0 to 12, from the left).
// Each has a type of its own, so that one cannot be passed for the other.
struct TileRow {
    int value;
    friend constexpr bool operator==(TileRow, TileRow) = default;
};
struct TileColumn {
    int value;
    friend constexpr bool operator==(TileColumn, TileColumn) = default;
};

// A tile's place in a level map: TilePosition(TileRow{10}, TileColumn{12}).
// Tiles are also numbered row by row from the top left (see TileIndex); map
// cell i shows tile i.
class TilePosition {
public:
    constexpr TilePosition(TileRow row, TileColumn column) : row_(row.value), column_(column.value) {}

    // The tile numbered `tileIndex` (0 to 142).
    static constexpr TilePosition FromIndex(int tileIndex)
    {
        return {TileRow{tileIndex / kColumnCount}, TileColumn{tileIndex % kColumnCount}};
    }

    constexpr int row() const { return row_; }
    constexpr int column() const { return column_; }

    friend constexpr bool operator==(TilePosition, TilePosition) = default;

private:
    int row_;
    int column_;
};

// The tile's number, row by row from the top left: row x 13 + column.
constexpr int TileIndex(TilePosition position) { return position.row() * kColumnCount + position.column(); }

// The object numbers of all 39 levels. Cells are kept level-major, then row,
// then column, which is also their order in the ROM image's level block.
class LevelGrid {
public:
    using Cells = std::array<ObjectNumber, kLevelGridSize>;

    static constexpr int CellOffset(int level, TilePosition tile) { return level * kTilesPerLevel + TileIndex(tile); }

    ObjectNumber& operator()(int level, TilePosition tile) { return cells_[CellOffset(level, tile)]; }
    ObjectNumber operator()(int level, TilePosition tile) const { return cells_[CellOffset(level, tile)]; }

    Cells& cells() { return cells_; }
    const Cells& cells() const { return cells_; }

    friend bool operator==(const LevelGrid&, const LevelGrid&) = default;

private:
    Cells cells_{};
};

} // namespace kelvarin
