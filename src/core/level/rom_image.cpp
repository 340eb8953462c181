#include "core/level/rom_image.h"

#include "core/level/file_access.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace kelvarin {
namespace {

using Mode = FileHandle::Mode;

// Refuses a file that is not (or no longer) a whole ROM image before a byte of
// the level block is read or written: it may have changed since the check.
FileHandle OpenRomImage(const std::filesystem::path& path, Mode mode)
{
    auto file = FileHandle::OpenExisting(path, mode);
    if (!file)
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                "the file does not exist");
    if (!file->IsRegularFile() || file->Size() != kRomImageSize)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "the file is no longer a ROM image of the game's length");
    return std::move(*file);
}

} // namespace

RomCheckResult CheckRomImage(const std::filesystem::path& path)
{
    auto file = FileHandle::OpenExisting(path, Mode::Read);
    if (!file || !file->IsRegularFile() || file->Size() != kRomImageSize)
        return RomCheckResult::RomWrongSize;

    std::array<std::byte, kRomTitle.size()> title{};
    file->ReadExactly(kRomTitleOffset, title);
    file->Close();
    return std::memcmp(title.data(), kRomTitle.data(), kRomTitle.size()) == 0 ? RomCheckResult::RomRecognised
                                                                              : RomCheckResult::RomWrongTitle;
}

void LoadLevels(const std::filesystem::path& path, LevelGrid& grid)
{
    FileHandle file = OpenRomImage(path, Mode::Read);
    LevelGrid::Cells block{};
    file.ReadExactly(kLevelBlockOffset, std::as_writable_bytes(std::span(block)));
    file.Close();
    grid.cells() = block;
}

void SaveLevels(const std::filesystem::path& path, const LevelGrid& grid)
{
    FileHandle file = OpenRomImage(path, Mode::WriteInPlace);
    file.WriteExactlyAndFlush(kLevelBlockOffset, std::as_bytes(std::span(grid.cells())));
    file.Close();
}

} // namespace kelvarin
