#pragma once

// Synthetic ROM images for tests: the game's length and title, chosen level
// bytes, random bytes everywhere else. No real game data is ever used.

#include "core/level/level_grid.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kelvarin::testing {

using Bytes = std::vector<std::uint8_t>;

// 524,800 random bytes (repeatable for a seed) with the game's title in place.
Bytes MakeSyntheticRom(std::uint32_t seed = 1);

// The same image with every cell of the level block taken from the grid.
Bytes MakeSyntheticRom(const LevelGrid& levels, std::uint32_t seed = 1);

// Where a level's tile lies in such an image (a headered one), as the core
// places it: the level block's offset and the cell's offset in the grid.
std::size_t CellFileOffset(int level, TilePosition tile);

// `count` random bytes, repeatable for a seed.
Bytes RandomBytes(std::size_t count, std::uint32_t seed);

// A grid of random object numbers, repeatable for a seed.
LevelGrid RandomLevelGrid(std::uint32_t seed);

void OverwriteTitle(Bytes& rom, std::string_view title);

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::filesystem::path& path);

// Offsets at which two byte strings differ (the shorter's length bounds it).
std::vector<std::size_t> DifferingOffsets(const Bytes& a, const Bytes& b);

} // namespace kelvarin::testing
