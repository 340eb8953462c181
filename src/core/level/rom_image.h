#pragma once

#include "core/level/editor_state.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kelvarin {

// The game's ROM image: a 512-byte copier header ahead of a 512 KiB LoROM
// cartridge image. Only the length, the internal title and the level block
// are ever looked at; nothing else in the file is read or written.
inline constexpr std::uint64_t kRomImageSize = 524800;          // 0x80200
inline constexpr std::uint64_t kRomTitleOffset = 33216;         // 0x200 + 0x7FC0
inline constexpr std::string_view kRomTitle = "SFC PANIC IN NAKAYOSI";
inline constexpr std::uint64_t kLevelBlockOffset = 211584;      // 0x200 + 0x33880
inline constexpr std::uint64_t kLevelBlockSize = kLevelGridSize; // 5,577

// File offset of one cell of the level block.
constexpr std::uint64_t LevelCellOffset(int level, TilePosition tile)
{
    return kLevelBlockOffset + static_cast<std::uint64_t>(LevelGrid::CellOffset(level, tile));
}

enum class RomCheckResult : int {
    RomRecognised = 0,
    RomWrongSize = 1,  // not 524,800 bytes (a missing path, a directory, a FIFO…)
    RomWrongTitle = 2, // right length, other title bytes
};

// Tests whether the file is the game's ROM image. A path that names no file or
// no regular file gives RomWrongSize; other OS failures throw std::system_error.
RomCheckResult CheckRomImage(const std::filesystem::path& path);

// Replaces every cell of the grid with the file's level block. The whole block
// is read before any of it is stored: on a failure the grid is unchanged.
void LoadLevels(const std::filesystem::path& path, LevelGrid& grid);

// Writes every cell of the grid over the file's level block, in one piece, and
// flushes it to disk. Writes only into a regular file that still has the ROM
// image's length when it is opened; never truncates or extends it.
void SaveLevels(const std::filesystem::path& path, const LevelGrid& grid);

} // namespace kelvarin
