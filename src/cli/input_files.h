#pragma once

#include "cli/command_io.h"
#include "cli/file_arguments.h"
#include "cli/messages.h"
#include "core/level/level_grid.h"
#include "core/level/rom_image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace kelvarin::cli {

// The system's reason for a failure, in the tool's words.
std::string SystemReason(const std::system_error& error);

// A failure to read or write a ROM image (`failure` is CannotRead or
// CannotWrite) as the refusal of that file.
Refusal RomAccessRefusal(const std::string& path, const std::system_error& error, MessageId failure);

// A ROM image that another program changed after it was checked, so that
// it is no longer a whole ROM image of the game.
Refusal RomChangedRefusal(const std::string& path);

// What a file given as a ROM image of the game turns out to be: the core's
// recognition of it, or the reason it could not be read.
struct RomStatus {
    RomRecognition found;
    bool sizeAtLeast = false; // WrongSize on the standard input: more than `found.size` bytes, not read to the end
    std::string error;        // when not empty, the file could not be read, for this reason

    bool recognised() const { return error.empty() && found.result == RomCheckResult::RomRecognised; }
    RomForm form() const { return found.form; }
};

// A ROM image of the game, read whole, in either form.
struct GameRom {
    std::string path; // as given; "-" for the standard input
    std::vector<std::uint8_t> bytes;
    RomForm form = RomForm::Headered;

    std::size_t headerSize() const { return CopierHeaderSize(form); }
    // The cartridge image: the bytes after the copier header, if any.
    std::span<const std::uint8_t> Cartridge() const { return std::span(bytes).subspan(headerSize()); }
    LevelGrid Levels() const;
};

// What bytes of a whole file are as a ROM image of the game.
RomStatus RecogniseRomBytes(std::span<const std::uint8_t> bytes);

// Reads the file ("-": the standard input) and says what it is; the bytes
// read are kept in `bytes` when it is recognised.
RomStatus ExamineRom(const std::string& path, CommandIo& io, std::vector<std::uint8_t>* bytes = nullptr);

// The state as check prints it: "recognised (headered)", "wrong size (N bytes)"...
std::string RomStatusText(const RomStatus& status);

// The ROM image of the game in the file, in either form; throws Refusal for
// anything else.
GameRom ReadGameRom(const std::string& path, CommandIo& io);

// A file read whole (standard input for "-"), refused when it holds more than
// `limit` bytes (`tooLarge` says why in that case).
std::vector<std::uint8_t> ReadInputFile(const std::string& path, std::size_t limit, const std::string& tooLarge,
                                     CommandIo& io);

} // namespace kelvarin::cli
