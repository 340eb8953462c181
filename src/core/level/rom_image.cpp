#include "core/level/rom_image.h"

#include "core/level/file_access.h"
#include "core/level/file_replacement.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace kelvarin {

RomImageSteps::Step RomImageSteps::step_ = nullptr;

namespace {

using Mode = FileHandle::Mode;
using When = RomImageChanged::When;

const char* ChangedText(When when, RomCheckResult found)
{
    if (found == RomCheckResult::RomRecognised)
        return "another program wrote to the file while the levels were being saved into it; it was left as that "
               "program made it";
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

// The form an image of this length would be in, if either.
std::optional<RomForm> FormOfLength(std::uint64_t size)
{
    for (const RomForm form : {RomForm::Headered, RomForm::Headerless}) {
        if (size == RomImageSize(form))
            return form;
    }
    return std::nullopt;
}

// Where the internal title lies in an image of that form.
constexpr std::uint64_t TitleOffset(RomForm form)
{
    return kRomTitleOffset - kCopierHeaderSize + CopierHeaderSize(form);
}

// What the bytes where the title lies say of the image.
RomCheckResult TitleCheck(std::span<const std::uint8_t> title)
{
    const bool same = title.size() == kRomTitle.size()
                      && std::memcmp(title.data(), kRomTitle.data(), kRomTitle.size()) == 0;
    return same ? RomCheckResult::RomRecognised : RomCheckResult::RomWrongTitle;
}

// The title of an image of that form read from the file, and checked;
// nothing when the file ends before it.
std::optional<RomCheckResult> ReadTitleCheck(const FileHandle& file, RomForm form)
{
    std::array<std::uint8_t, kRomTitle.size()> title{};
    if (file.ReadAt(TitleOffset(form), title) != title.size())
        return std::nullopt;
    return TitleCheck(title);
}

} // namespace

RomImageChanged::RomImageChanged(When when, RomCheckResult found, std::uint64_t size)
    : std::runtime_error(ChangedText(when, found)), when_(when), found_(found), size_(size)
{
}

RomRecognition RecogniseRomImage(std::span<const std::uint8_t> bytes)
{
    const std::optional<RomForm> form = FormOfLength(bytes.size());
    if (!form)
        return {RomCheckResult::RomWrongSize, RomForm::Headered, bytes.size()};
    return {TitleCheck(bytes.subspan(TitleOffset(*form), kRomTitle.size())), *form, bytes.size()};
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

    const std::optional<RomCheckResult> title = ReadTitleCheck(*file, RomForm::Headered);
    if (!title) {
        // Cut short since its length was taken: it is no longer the length it had.
        return {RomCheckResult::RomWrongSize, file->Size()};
    }
    file->Close();
    return {*title, size};
}

RomCheckResult CheckRomImage(const std::filesystem::path& path) { return InspectRomImage(path).result; }

namespace {

// What ReadRomImage and RecogniseRomFile share: the file read whole, or only
// its title, when it has the length of either form.
enum class Reading { Whole, TitleOnly };

RomFile ReadRomFile(const std::filesystem::path& path, Reading reading)
{
    RomFile found;
    auto file = FileHandle::OpenExisting(path, Mode::Read);
    if (!file) {
        found.recognition.result = RomCheckResult::RomNotFound;
        return found;
    }
    if (!file->IsRegularFile()) {
        found.recognition.result = RomCheckResult::RomNotRegularFile;
        return found;
    }
    const std::uint64_t size = file->Size();
    const std::optional<RomForm> form = FormOfLength(size);
    if (!form) {
        found.recognition = {RomCheckResult::RomWrongSize, RomForm::Headered, size};
        return found;
    }
    if (reading == Reading::TitleOnly) {
        const std::optional<RomCheckResult> title = ReadTitleCheck(*file, *form);
        if (const std::uint64_t now = file->Size(); !title || now != size)
            throw RomImageChanged(When::DuringLoad, RomCheckResult::RomWrongSize, now);
        file->Close();
        found.recognition = {*title, *form, size};
        return found;
    }
    std::vector<std::uint8_t> bytes(size);
    const std::size_t got = file->ReadAt(0, bytes);
    if (const std::uint64_t now = file->Size(); got != size || now != size)
        throw RomImageChanged(When::DuringLoad, RomCheckResult::RomWrongSize, now);
    file->Close();
    found.recognition = RecogniseRomImage(bytes);
    if (found.recognition.result == RomCheckResult::RomRecognised)
        found.bytes = std::move(bytes);
    return found;
}

} // namespace

RomFile ReadRomImage(const std::filesystem::path& path) { return ReadRomFile(path, Reading::Whole); }

RomRecognition RecogniseRomFile(const std::filesystem::path& path)
{
    return ReadRomFile(path, Reading::TitleOnly).recognition;
}

LevelGrid LevelsOf(std::span<const std::uint8_t> image, RomForm form)
{
    LevelGrid grid;
    std::ranges::copy(image.subspan(LevelBlockOffset(form), kLevelBlockSize), grid.cells().begin());
    return grid;
}

void LoadLevels(const std::filesystem::path& path, LevelGrid& grid)
{
    using Moment = RomImageSteps::Moment;
    FileHandle file = OpenExistingFile(path, Mode::Read);
    RomImageSteps::Reached(Moment::Opened, path);
    TestRomImageLength(file);
    RomImageSteps::Reached(Moment::LengthTested, path);
    LevelGrid::Cells block{};
    const std::size_t got = file.ReadAt(kLevelBlockOffset, block);
    // A file cut short or resized meanwhile may have given bytes of another file.
    if (const std::uint64_t size = file.Size(); got != block.size() || size != kRomImageSize)
        throw RomImageChanged(When::DuringLoad, RomCheckResult::RomWrongSize, size);
    file.Close();
    grid.cells() = block;
}

namespace {

// The level block written over the file's own, then read back: a file that
// cannot be replaced is at least never left different from what the save
// reported. A crash in the middle of the write can tear this one.
void WriteLevelBlockInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> block, RomForm form)
{
    FileHandle file = OpenExistingFile(path, Mode::WriteInPlace);
    TestRomImageLength(file, form);
    file.WriteExactlyAndFlush(LevelBlockOffset(form), block);
    // A file shortened after the length test has been extended again by the
    // write, with a gap of zero bytes: that is no save.
    if (const std::uint64_t size = file.Size(); size != RomImageSize(form))
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomWrongSize, size);
    file.Close();

    FileHandle check = OpenExistingFile(path, Mode::Read);
    std::vector<std::uint8_t> written(block.size());
    if (check.ReadAt(LevelBlockOffset(form), written) != written.size()
        || !std::equal(written.begin(), written.end(), block.begin()))
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "the levels read back from the file differ from those written");
}

// Refuses to replace a file that is no longer the one read, or that was
// written to since: it is left as the other program made it.
void TestUnchangedSinceRead(const std::filesystem::path& target, const FileIdentity& read, RomForm form)
{
    const std::optional<FileIdentity> now = IdentityOf(target);
    if (now && now->Unchanged(read))
        return;
    if (!now)
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "the file is gone");
    auto file = FileHandle::OpenExisting(target, Mode::Read);
    if (!file || !file->IsRegularFile())
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomNotRegularFile, 0);
    if (now->size != RomImageSize(form))
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomWrongSize, now->size);
    throw RomImageChanged(When::DuringSave, RomCheckResult::RomRecognised, now->size);
}

} // namespace

void SaveLevels(const std::filesystem::path& path, const LevelGrid& grid, RomForm form)
{
    using Moment = RomImageSteps::Moment;
    const std::span<const std::uint8_t> block = grid.cells();

    // Opening the file for writing is the test that its user may write it
    // (permissions, an immutable file, a read-only mount): the rename below
    // needs only the folder's permission.
    std::optional<FileHandle> writable = OpenExistingFile(path, Mode::WriteInPlace);
    RomImageSteps::Reached(Moment::Opened, path);
    TestRomImageLength(*writable, form);
    RomImageSteps::Reached(Moment::LengthTested, path);

    // The whole image as it is now, through a name that leads to the same
    // file. Its identity is taken before the read and again after it: a
    // write that lands during the read changes it, and a mix of old and new
    // bytes is never saved.
    FileHandle reader = OpenExistingFile(path, Mode::Read);
    const FileIdentity read = reader.Identity();
    std::vector<std::uint8_t> image(RomImageSize(form));
    const std::size_t got = reader.ReadAt(0, image);
    RomImageSteps::Reached(Moment::ImageRead, path);
    const FileIdentity afterRead = reader.Identity();
    reader.Close();
    if (!read.SameFile(writable->Identity()))
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomRecognised, read.size);
    if (got != image.size() || afterRead.size != image.size())
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomWrongSize, afterRead.size);
    if (!afterRead.Unchanged(read))
        throw RomImageChanged(When::DuringSave, RomCheckResult::RomRecognised, afterRead.size);
    std::copy(block.begin(), block.end(), image.begin() + static_cast<std::ptrdiff_t>(LevelBlockOffset(form)));

    const auto closeWritable = [&] {
        // Closed before the rename: Windows renames nothing over an open file.
        if (writable) {
            writable->Close();
            writable.reset();
        }
    };
    // A file with other names would keep its old content under them.
    const bool replaced = read.links == 1 && TryReplacingFile(path, image, [&](const std::filesystem::path& target) {
        RomImageSteps::Reached(Moment::ImageWritten, path);
        TestUnchangedSinceRead(target, read, form);
        closeWritable();
    });
    if (!replaced) {
        closeWritable();
        WriteLevelBlockInPlace(path, block, form);
    }
}

} // namespace kelvarin
