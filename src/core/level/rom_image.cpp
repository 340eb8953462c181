#include "core/level/rom_image.h"

#include "core/level/file_access.h"

#include <array>
#include <cstring>
#include <system_error>

namespace kelvarin {

RomImageSteps::Step RomImageSteps::step_ = nullptr;

namespace {

using Mode = FileHandle::Mode;
using When = RomImageChanged::When;

const char* ChangedText(When when)
{
    switch (when) {
    case When::BeforeUse:
        return "the file changed after it was checked and is no longer a ROM image of the game";
    case When::DuringLoad:
        return "the file changed while its levels were being read and is no longer a ROM image of the game";
    case When::DuringSave:
        return "the file changed while the levels were being saved into it and is no longer a ROM image of "
               "the game";
    }
    return "the file changed and is no longer a ROM image of the game";
}

FileHandle OpenExistingFile(const std::filesystem::path& path, Mode mode)
{
    auto file = FileHandle::OpenExisting(path, mode);
    if (!file)
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                "cannot open the file");
    return std::move(*file);
}

// Refuses a file that is not a whole ROM image before a byte of the level
// block is read or written: it may have changed since the check.
void TestRomImageLength(const FileHandle& file, RomForm form = RomForm::Headered)
{
    if (!file.IsRegularFile())
        throw RomImageChanged(When::BeforeUse, RomCheckResult::RomNotRegularFile, 0);
    if (const std::uint64_t size = file.Size(); size != RomImageSize(form))
        throw RomImageChanged(When::BeforeUse, RomCheckResult::RomWrongSize, size);
}

} // namespace

RomImageChanged::RomImageChanged(When when, RomCheckResult found, std::uint64_t size)
    : std::runtime_error(ChangedText(when)), when_(when), found_(found), size_(size)
{
}

RomCheck InspectRomImage(const std::filesystem::path& path)
{
    auto file = FileHandle::OpenExisting(path, Mode::Read);
    if (!file)
        return {RomCheckResult::RomNotFound, 0};
    if (!file->IsRegularFile())
        return {RomCheckResult::RomNotRegularFile, 0};
    const std::uint64_t size = file->Size();
    if (size != kRomImageSize)
        return {RomCheckResult::RomWrongSize, size};

    std::array<std::byte, kRomTitle.size()> title{};
    if (file->ReadAt(kRomTitleOffset, title) != title.size()) {
        // Cut short since its length was taken: it is no longer the length it had.
        return {RomCheckResult::RomWrongSize, file->Size()};
    }
    file->Close();
    const bool same = std::memcmp(title.data(), kRomTitle.data(), kRomTitle.size()) == 0;
    return {same ? RomCheckResult::RomRecognised : RomCheckResult::RomWrongTitle, size};
}

RomCheckResult CheckRomImage(const std::filesystem::path& path) { return InspectRomImage(path).result; }

void LoadLevels(const std::filesystem::path& path, LevelGrid& grid)
{
    using Moment = RomImageSteps::Moment;
    FileHandle file = OpenExistingFile(path, Mode::Read);
    RomImageSteps::Reached(Moment::Opened, path);
    TestRomImageLength(file);
    RomImageSteps::Reached(Moment::LengthTested, path);
    LevelGrid::Cells block{};
    const std::size_t got = file.ReadAt(kLevelBlockOffset, std::as_writable_bytes(std::span(block)));
    // A file cut short or resized meanwhile may have given bytes of another file.
    if (const std::uint64_t size = file.Size(); got != block.size() || size != kRomImageSize)
        throw RomImageChanged(When::DuringLoad, RomCheckResult::RomWrongSize, size);
    file.Close();
    grid.cells() = block;
}

void SaveLevels(const std::filesystem::path& path, const LevelGrid& grid, RomForm form)
{
    using Moment = RomImageSteps::Moment;
    FileHandle file = OpenExistingFile(path, Mode::WriteInPlace);
    RomImageSteps::Reached(Moment::Opened, path);
    TestRomImageLength(file, form);
    RomImageSteps::Reached(Moment::LengthTested, path);
    file.WriteExactlyAndFlush(LevelBlockOffset(form), std::as_bytes(std::span(grid.cells())));
    // A file shortened after the length test has been extended again by the
    // write, with a gap of zero bytes: that is no save.
    if (const std::uint64_t size = file.Size(); size != RomImageSize(form))
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomWrongSize, size);
    file.Close();
}

} // namespace kelvarin
