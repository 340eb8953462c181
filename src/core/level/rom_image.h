#pragma once

#include "core/level/level_grid.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kelvarin {

namespace testing {
class RomImageRace;
} // namespace testing

// The game's ROM image: a 512-byte copier header ahead of a 512 KiB LoROM
// cartridge image. Only the length, the internal title and the level block
// are ever looked at; nothing else in the file is read or written.
inline constexpr std::uint64_t kRomImageSize = 524800;          // 0x80200
inline constexpr std::uint64_t kRomTitleOffset = 33216;         // 0x200 + 0x7FC0
inline constexpr std::string_view kRomTitle = "SFC PANIC IN NAKAYOSI";
inline constexpr std::uint64_t kLevelBlockOffset = 211584;      // 0x200 + 0x33880
inline constexpr std::uint64_t kLevelBlockSize = kLevelGridSize; // 5,577

// The same image without its copier header, as most ROM sets carry it. The
// editor opens only the headered form; kelvarin-cli reads and writes both.
enum class RomForm { Headered, Headerless };
inline constexpr std::uint64_t kCopierHeaderSize = 512;
inline constexpr std::uint64_t kHeaderlessRomImageSize = kRomImageSize - kCopierHeaderSize; // 524,288

// Where a form's copier header ends, and so where its cartridge image begins.
constexpr std::uint64_t CopierHeaderSize(RomForm form) { return form == RomForm::Headered ? kCopierHeaderSize : 0; }
constexpr std::uint64_t RomImageSize(RomForm form) { return kHeaderlessRomImageSize + CopierHeaderSize(form); }
constexpr std::uint64_t LevelBlockOffset(RomForm form)
{
    return kLevelBlockOffset - kCopierHeaderSize + CopierHeaderSize(form);
}

// What a path turned out to be. Only RomRecognised is a ROM image of the game;
// callers that need not say why may treat every other value alike.
enum class RomCheckResult : int {
    RomRecognised = 0,
    RomWrongSize = 1,      // a regular file that is not 524,800 bytes long; its title was not read
    RomWrongTitle = 2,     // right length, other title bytes
    RomNotFound = 3,       // the path names no file (or a folder on the way is missing)
    RomNotRegularFile = 4, // a directory, FIFO, device or socket
};

// The check's answer with the length it found.
struct RomCheck {
    RomCheckResult result = RomCheckResult::RomNotFound;
    std::uint64_t size = 0; // the file's length; 0 unless it is a regular file
};

// Tests whether the path names the game's headered ROM image, the one form
// the editor opens: a headerless image is the wrong size here. Failures of
// the system (access refused, the medium fails...) throw std::system_error.
RomCheck InspectRomImage(const std::filesystem::path& path);
RomCheckResult CheckRomImage(const std::filesystem::path& path);

// What a file or its bytes are as a ROM image of the game in either form:
// RomRecognised or RomWrongTitle for the length of a form (which `form`
// names), RomWrongSize for any other length.
struct RomRecognition {
    RomCheckResult result = RomCheckResult::RomNotFound;
    RomForm form = RomForm::Headered;
    std::uint64_t size = 0; // the length found; 0 unless it is a regular file
};
RomRecognition RecogniseRomImage(std::span<const std::uint8_t> bytes);

// A ROM image read whole, in either form; `bytes` is empty unless it was
// recognised.
struct RomFile {
    RomRecognition recognition;
    std::vector<std::uint8_t> bytes;
};
// Reads the file whole when it has the length of either form, and says what
// it is. Nothing else is read. Throws RomImageChanged (When::DuringLoad) for
// a file whose length changes while it is read, std::system_error for a
// failure of the system.
RomFile ReadRomImage(const std::filesystem::path& path);

// The same answer as ReadRomImage's, from the file's length and its title
// alone: the rest is not read. Throws as ReadRomImage does.
RomRecognition RecogniseRomFile(const std::filesystem::path& path);

// The levels of a whole ROM image of that form.
LevelGrid LevelsOf(std::span<const std::uint8_t> image, RomForm form);

// Thrown by LoadLevels and SaveLevels for a file that is not a whole ROM image
// when they open it, or that changes its length while the levels are being
// read or saved: another program changed it after it was checked.
class RomImageChanged : public std::runtime_error {
public:
    enum class When { BeforeUse, DuringLoad, DuringSave };

    RomImageChanged(When when, RomCheckResult found, std::uint64_t size);

    When when() const noexcept { return when_; }
    // What the file was found to be: RomNotRegularFile or RomWrongSize, or
    // RomRecognised for a whole image that another program wrote to while the
    // levels were being saved into it.
    RomCheckResult found() const noexcept { return found_; }
    // Its length then (0 for anything but a regular file).
    std::uint64_t size() const noexcept { return size_; }

private:
    When when_;
    RomCheckResult found_;
    std::uint64_t size_;
};

// Replaces every cell of the grid with the file's level block. The whole block
// is read before any of it is stored: on a failure the grid is unchanged.
// Throws RomImageChanged for a file that is not (or no longer) a whole ROM
// image, std::system_error for a file that is missing or cannot be read.
void LoadLevels(const std::filesystem::path& path, LevelGrid& grid);

// Saves every cell of the grid into the file's level block, all or nothing:
// the whole image with its new level block is written beside the file,
// flushed to disk, given the file's permissions, owner and group and renamed
// over it, so that a crash or a power cut at any moment leaves the old image
// or the new one. A symbolic link stays a link, to the saved image. The
// file's other bytes, length and name stay as they were.
//
// Only a regular file that the user may write, and that has the length of
// the image's form (the headered image unless told otherwise), is saved into.
// Where no file can be made beside it (a folder the user may not write, a
// name too long to add to), or it has other names (hard links) that a rename
// would part from it, or its owner or group cannot be given to a new file,
// or its file system cannot rename over it, the level block is written in
// place instead and read back to be sure.
//
// A file that is (or becomes) another length throws RomImageChanged, as does
// one that another program writes to between the start of the read and the
// replace: it is left as that program made it, never overwritten. A missing
// file or an OS failure throws std::system_error; the file is then as it was.
void SaveLevels(const std::filesystem::path& path, const LevelGrid& grid, RomForm form = RomForm::Headered);

// The moments of LoadLevels and SaveLevels at which another program may
// change the file unseen: when it has been opened, and when its length has
// been tested but the level block not yet read or written. A test fixture can
// act there as such a program would.
class RomImageSteps {
public:
    // Opened and LengthTested come in loads and saves; ImageRead and
    // ImageWritten only in saves: when the image has been read and the
    // file's identity is about to be taken again, and when the new image is
    // ready beside the file and about to replace it.
    enum class Moment { Opened, LengthTested, ImageRead, ImageWritten };

private:
    friend class testing::RomImageRace;
    friend void LoadLevels(const std::filesystem::path&, LevelGrid&);
    friend void SaveLevels(const std::filesystem::path&, const LevelGrid&, RomForm);

    using Step = void (*)(Moment, const std::filesystem::path&);
    static Step step_;
    static void Reached(Moment moment, const std::filesystem::path& path)
    {
        if (step_)
            step_(moment, path);
    }
};

} // namespace kelvarin
