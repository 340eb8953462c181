#pragma once

#include "cli/command_io.h"
#include "cli/input_files.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvarin::cli {

// Whether two paths name one existing file: the same file under any name
// (through symbolic links, "..", or a hard link).
bool IsSameFile(const std::string& a, const std::string& b);

// Refuses (throws Refusal naming the output) an output file that is one of
// the inputs: a new file must never replace what it is made from. "-" is
// never the same as a file.
void RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs);

// Writes a new file atomically: the bytes go to a temporary file beside it,
// are flushed to disk, and then replace it. A file that was there keeps its
// permissions, and a symbolic link stays a link to the new content. On any
// failure the old file stays as it was. "-" writes the bytes to the standard
// output.
void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, CommandIo& io);

// Saves the levels into the ROM image, all or nothing, as the editor's Save As
// does, in the image's own form: a headerless image at the same place in its
// cartridge image. Neither is ever truncated or extended. Throws Refusal
// naming the file when it cannot be written or is no longer a ROM image of
// the game.
void SaveLevelsInPlace(const GameRom& rom, const LevelGrid& grid);

} // namespace kelvarin::cli
