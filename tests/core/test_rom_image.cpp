// ROM image check, level load and in-place save, on synthetic images.

#include "core/level/rom_image.h"
#include "support/rom_image_race.h"
#include "support/synthetic_rom.h"
#include "support/temp_dir.h"
#include "support/thrown.h"

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// What MakeFixture puts at a row's path.
enum class Fixture { File, Directory, Fifo, Missing };

// Takes the image by value, so the caller's image stays as it was and can serve several rows.
Bytes WithTitle(Bytes rom, std::string_view title)
{
    OverwriteTitle(rom, title);
    return rom;
}

Bytes Resized(Bytes bytes, std::size_t size)
{
    // Cuts from the end, or fills up with 0x5A behind the bytes already there; offsets before the
    // new end keep their meaning.
    bytes.resize(size, 0x5A);
    return bytes;
}

// Cuts the file short or lengthens it, keeping the bytes it still has.
void ResizeFile(const fs::path& path, std::size_t size) { fs::resize_file(path, size); }

// Makes the row's fixture at path: a file of those bytes, a folder, a FIFO, or
// nothing at all.
void MakeFixture(Fixture fixture, const fs::path& path, const Bytes& content)
{
    switch (fixture) {
    case Fixture::File:
        WriteFileBytes(path, content);
        break;
    case Fixture::Directory:
        fs::create_directory(path);
        break;
    case Fixture::Fifo:
#ifndef _WIN32
        // Without the FIFO the row would test a missing path instead, so a failure ends the test
        // here.
        REQUIRE(::mkfifo(path.c_str(), 0600) == 0);
#endif
        break;
    case Fixture::Missing:
        break;
    }
}

} // namespace

TEST_CASE("CheckRomImage tells a ROM image of the game from every other path")
{
    struct Row {
        const char* name;
        Fixture fixture;
        Bytes content;
        const char* fileName;
        RomCheckResult expected;
        std::uint64_t size;
    };
    // An image here has 524,800 bytes: 524,288 of ROM behind a copier header of 512.
    const Bytes rom = MakeSyntheticRom(7);
    using enum RomCheckResult;
    // The length is judged before the title: the 1,048,576-byte file has the title in place and is
    // still refused for its size. The title has to match in all 21 bytes, including letter case
    // and the last one. The row with the NUL gives its length to string_view, because a plain
    // literal would end at the NUL and leave the rest of the title untested.
    const Row rows[] = {
        {"empty file", Fixture::File, {}, "image.smc", RomWrongSize, 0},
        {"headerless 524,288", Fixture::File, Resized(rom, 524288), "image.smc", RomWrongSize, 524288},
        {"one byte short", Fixture::File, Resized(rom, 524799), "image.smc", RomWrongSize, 524799},
        {"one byte long", Fixture::File, Resized(rom, 524801), "image.smc", RomWrongSize, 524801},
        {"long file with the title in place", Fixture::File, Resized(rom, 1048576), "image.smc", RomWrongSize,
         1048576},
        {"title in small letters", Fixture::File, WithTitle(rom, "sfc panic in nakayosi"), "image.smc",
         RomWrongTitle, 524800},
        {"NUL inside the title", Fixture::File, WithTitle(rom, std::string_view("SFC PANIC\0IN NAKAYOSI", 21)),
         "image.smc", RomWrongTitle, 524800},
        {"last title byte differs", Fixture::File, WithTitle(rom, "SFC PANIC IN NAKAYOSJ"), "image.smc",
         RomWrongTitle, 524800},
        {"right title, random elsewhere", Fixture::File, rom, "image.smc", RomRecognised, 524800},
        {"another random image", Fixture::File, MakeSyntheticRom(99), "image.smc", RomRecognised, 524800},
        {"non-ASCII file name", Fixture::File, rom, "パニック・ÄÖÜ.smc", RomRecognised, 524800},
        {"file name with ä and a CJK character", Fixture::File, rom, "ä漢.smc", RomRecognised, 524800},
        {"directory", Fixture::Directory, {}, "dir", RomNotRegularFile, 0},
        {"missing path", Fixture::Missing, {}, "nothing.smc", RomNotFound, 0},
        {"missing directory in path", Fixture::Missing, {}, "no-dir/nothing.smc", RomNotFound, 0},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / r.fileName;
        MakeFixture(r.fixture, path, r.content);

        const RomCheck check = InspectRomImage(path);
        CHECK(check.result == r.expected);
        // The size is reported for refused files too, and is 0 for a folder and for a path that
        // leads nowhere.
        CHECK(check.size == r.size);
        // The short form must give the same answer as the full one.
        CHECK(CheckRomImage(path) == r.expected);
    }
}

TEST_CASE("an image is recognised in either form from its bytes and from its file, and its levels read alike")
{
    struct Row {
        const char* name;
        Bytes content;
        RomCheckResult result;
        RomForm form;
    };
    const LevelGrid levels = RandomLevelGrid(3);
    const Bytes headered = MakeSyntheticRom(levels, 8);
    // Dropping the first 512 bytes leaves the same ROM content, with everything in it 512 bytes
    // earlier.
    const Bytes headerless(headered.begin() + kCopierHeaderSize, headered.end());
    using enum RomCheckResult;
    // The form follows from the length alone: 524,288 bytes are headerless even when the title is
    // not where that form has it. A length that fits neither form is reported as headered.
    const Row rows[] = {
        {"headered", headered, RomRecognised, RomForm::Headered},
        {"headerless", headerless, RomRecognised, RomForm::Headerless},
        {"headered, wrong title", WithTitle(headered, "SFC PANIC IN NAKAYOSJ"), RomWrongTitle, RomForm::Headered},
        // The headered title offset in a headerless image is 512 bytes late.
        {"headerless, title where a headered image has it",
         [&] {
             Bytes shifted = headerless;
             std::copy(kRomTitle.begin(), kRomTitle.end(), shifted.begin() + kRomTitleOffset);
             // The title is also wiped from its proper headerless place. Otherwise the image would
             // still be recognised there, and the row would show nothing.
             std::fill_n(shifted.begin() + (kRomTitleOffset - kCopierHeaderSize), kRomTitle.size(), std::uint8_t{0});
             return shifted;
         }(),
         RomWrongTitle, RomForm::Headerless},
        {"empty", {}, RomWrongSize, RomForm::Headered},
        {"headerless plus one", Resized(headerless, 524289), RomWrongSize, RomForm::Headered},
        {"headered minus one", Resized(headered, 524799), RomWrongSize, RomForm::Headered},
        {"headered plus one", Resized(headered, 524801), RomWrongSize, RomForm::Headered},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const RomRecognition fromBytes = RecogniseRomImage(r.content);
        CHECK(fromBytes.result == r.result);
        CHECK(fromBytes.form == r.form);
        // The size is that of the bytes given, whether or not they are recognised.
        CHECK(fromBytes.size == r.content.size());

        TempDir dir;
        WriteFileBytes(dir / "image", r.content);
        const RomFile file = ReadRomImage(dir / "image");
        CHECK(file.recognition.result == r.result);
        CHECK(file.recognition.form == r.form);
        CHECK(file.recognition.size == r.content.size());
        if (r.result == RomRecognised) {
            CHECK(file.bytes.size() == r.content.size());
            // Both forms were made from the same grid, so equal levels show that the form shifts
            // the level offsets by the header.
            CHECK(LevelsOf(file.bytes, r.form) == levels);
        } else {
            // The bytes of an image that was refused are not handed on to the caller.
            CHECK(file.bytes.empty());
        }
        // Told from the length and the title alone, the same answer.
        const RomRecognition fromTitle = RecogniseRomFile(dir / "image");
        CHECK(fromTitle.result == r.result);
        CHECK(fromTitle.form == r.form);
        CHECK(fromTitle.size == r.content.size());
    }
}

// Both readers must name the reason in their result; neither may throw for these two paths.
TEST_CASE("reading an image whole tells a folder and a missing path")
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    CHECK(ReadRomImage(dir / "folder").recognition.result == RomCheckResult::RomNotRegularFile);
    CHECK(ReadRomImage(dir / "missing").recognition.result == RomCheckResult::RomNotFound);
    CHECK(RecogniseRomFile(dir / "folder").result == RomCheckResult::RomNotRegularFile);
    CHECK(RecogniseRomFile(dir / "missing").result == RomCheckResult::RomNotFound);
}

TEST_CASE("checking a missing path leaves no file behind")
{
    TempDir dir;
    const fs::path path = dir / "absent.smc";
    CHECK(CheckRomImage(path) == RomCheckResult::RomNotFound);
    // Opening a file in a mode that creates it would pass the check above and leave an empty file
    // here.
    CHECK(!fs::exists(path));
}

#ifndef _WIN32
TEST_CASE("checking a FIFO returns without blocking")
{
    TempDir dir;
    const fs::path path = dir / "pipe";
    REQUIRE(::mkfifo(path.c_str(), 0600) == 0);

    // Opening a FIFO for reading waits until someone opens it for writing. The check therefore
    // runs in a thread of its own, where the test can set it a time limit.
    auto check = std::async(std::launch::async, [&] { return CheckRomImage(path); });
    const bool returned = check.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
        // Release the blocked open so the test can end and report the fault.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Comes after the release on purpose: a failed REQUIRE leaves the function, and the future's
    // destructor waits for the thread, which would hang if the open were still blocked.
    REQUIRE_MESSAGE(returned, "checking a FIFO blocked");
    CHECK(check.get() == RomCheckResult::RomNotRegularFile);
}
#endif

TEST_CASE("LoadLevels reads the level block in file order")
{
    TempDir dir;
    const fs::path path = dir / "ロム.smc";
    const LevelGrid expected = RandomLevelGrid(3);
    const Bytes rom = MakeSyntheticRom(expected, 11);
    WriteFileBytes(path, rom);

    LevelGrid grid;
    LoadLevels(path, grid);

    CHECK(grid == expected);
    // A level is 11 rows of 13 bytes, 143 in all, and the block starts at 211584 in the headered
    // file. Level 1 starts at 211584 + 143 = 211727.
    CHECK(grid(1, {TileRow{0}, TileColumn{0}}) == rom[211727]);
    // The last byte of the block: 211584 + 38 * 143 + 10 * 13 + 12 = 217160.
    CHECK(grid(38, {TileRow{10}, TileColumn{12}}) == rom[217160]);
    // One row down is 13 bytes on, which shows that rows are stored one after another and not
    // columns.
    CHECK(grid(0, {TileRow{1}, TileColumn{0}}) == rom[211597]);
}

TEST_CASE("a load refused before use leaves the grid unchanged")
{
    struct Row {
        const char* name;
        Fixture fixture;
        std::size_t size;
        RomCheckResult found;
    };
    using enum RomCheckResult;
    // The two shortened files end on different sides of the block's start at 211584: 212000 leaves
    // part of the levels, 1000 leaves none. The folder and the FIFO report a size of 0.
    const Row rows[] = {
        {"file shrank inside the level block", Fixture::File, 212000, RomWrongSize},
        {"file shrank before the level block", Fixture::File, 1000, RomWrongSize},
        {"file emptied", Fixture::File, 0, RomWrongSize},
        {"file grew", Fixture::File, 524801, RomWrongSize},
        {"directory", Fixture::Directory, 0, RomNotRegularFile},
#ifndef _WIN32
        {"FIFO", Fixture::Fifo, 0, RomNotRegularFile},
#endif
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        MakeFixture(r.fixture, path, Resized(MakeSyntheticRom(RandomLevelGrid(5)), r.size));

        // Filled with other levels than the file holds, so that even a partly completed load would
        // show in the comparison below.
        LevelGrid grid = RandomLevelGrid(8);
        const LevelGrid before = grid;
        const auto changed = Thrown<RomImageChanged>([&] { LoadLevels(path, grid); });
        REQUIRE(changed);
        // The length was already wrong when the load began, so the error must not claim that the
        // file changed while it was read.
        CHECK(changed->when() == RomImageChanged::When::BeforeUse);
        CHECK(changed->found() == r.found);
        CHECK(changed->size() == r.size);
        CHECK(grid == before);
    }
}

TEST_CASE("loading or saving a vanished file fails with the system's reason and creates nothing")
{
    TempDir dir;
    const fs::path path = dir / "absent.smc";
    LevelGrid grid = RandomLevelGrid(8);
    const LevelGrid before = grid;

    const auto loadError = Thrown<std::system_error>([&] { LoadLevels(path, grid); });
    REQUIRE(loadError);
    // Both sides are error codes, so the category is compared as well as the number: the code has
    // to be the generic one and not merely a system code with the same meaning.
    CHECK(loadError->code() == std::make_error_code(std::errc::no_such_file_or_directory));
    CHECK(grid == before);

    const auto saveError = Thrown<std::system_error>([&] { SaveLevels(path, grid); });
    REQUIRE(saveError);
    CHECK(saveError->code() == std::make_error_code(std::errc::no_such_file_or_directory));
    // Saving must open a file that exists and not create one, or a vanished image would come back
    // as a file that is no ROM.
    CHECK(!fs::exists(path));
}

TEST_CASE("a load of a file changed while it is read fails")
{
    struct Row {
        const char* name;
        std::size_t size;
    };
    // At 300,000 bytes the whole level block, which ends at 217160, can still be read. The load
    // has to fail all the same, so it must look at the length again and cannot rely on a short
    // read.
    const Row rows[] = {
        {"cut short inside the level block", 212000},
        {"cut short before the level block", 10},
        {"cut short behind the level block", 300000},
        {"lengthened by one byte", 524801},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        WriteFileBytes(path, MakeSyntheticRom(RandomLevelGrid(5)));
        const std::size_t size = r.size;
        // The race object runs this action at the chosen moment inside LoadLevels, after the
        // length has passed its test. It has to be in place before the load starts.
        RomImageRace race(RomImageRace::Moment::LengthTested, [size](const fs::path& file) { ResizeFile(file, size); });

        LevelGrid grid = RandomLevelGrid(8);
        const LevelGrid before = grid;
        const auto changed = Thrown<RomImageChanged>([&] { LoadLevels(path, grid); });
        // Without this count the test could pass or fail for a reason that has nothing to do with
        // the moment it is about.
        CHECK(race.runs() == 1);
        REQUIRE(changed);
        CHECK(changed->when() == RomImageChanged::When::DuringLoad);
        CHECK(changed->found() == RomCheckResult::RomWrongSize);
        CHECK(changed->size() == r.size);
        // The levels may reach the caller's grid only once the file is known to be unchanged.
        CHECK(grid == before);
    }
}

TEST_CASE("saving straight back leaves the file byte for byte the same")
{
    TempDir dir;
    // The folder's name has letters outside ASCII too, so the whole path is tested and not just
    // the file name.
    const fs::path path = dir / "Ünïcode dir/image.smc";
    fs::create_directories(path.parent_path());
    const Bytes original = MakeSyntheticRom(21);
    WriteFileBytes(path, original);

    LevelGrid grid;
    LoadLevels(path, grid);
    SaveLevels(path, grid);

    // The bytes around the level block are random, so any of them that a save lost or moved would
    // show.
    CHECK(ReadFileBytes(path) == original);
}

TEST_CASE("a changed cell changes exactly its offset")
{
    struct Row {
        const char* name;
        int level, row, column;
        std::size_t offset;
    };
    // The offsets follow 211584 + level * 143 + row * 13 + column; for the middle row that is
    // 211584 + 2717 + 65 + 7 = 214373.
    const Row rows[] = {
        {"first byte of the block", 0, 0, 0, 211584},
        {"level 0, row 1", 0, 1, 0, 211597},
        {"level 1, top left", 1, 0, 0, 211727},
        {"level 38, top left", 38, 0, 0, 217018},
        {"last byte of the block", 38, 10, 12, 217160},
        {"middle", 19, 5, 7, 214373},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        const Bytes original = MakeSyntheticRom(31);
        WriteFileBytes(path, original);

        LevelGrid grid;
        LoadLevels(path, grid);
        ObjectNumber& cell = grid(r.level, {TileRow{r.row}, TileColumn{r.column}});
        // The complement differs from the old value whatever that was, so there must be a changed
        // byte in the file. The cast is needed because ~ works on an int.
        cell = static_cast<ObjectNumber>(~cell);
        SaveLevels(path, grid);

        const Bytes saved = ReadFileBytes(path);
        CHECK(saved.size() == original.size());
        // Exactly one offset may differ, which rules out both a shifted block and a stray write
        // outside it.
        CHECK(DifferingOffsets(original, saved) == std::vector<std::size_t>{r.offset});
        // A file that came out too short ends the test here instead of being read past its end.
        REQUIRE(saved.size() > r.offset);
        CHECK(saved[r.offset] == cell);
    }
}

TEST_CASE("a save refuses a file that changed its length since the check, and leaves it unchanged")
{
    struct Row {
        const char* name;
        std::size_t size;
    };
    const Row rows[] = {
        {"shrank to end inside the level block", 212000},
        {"shrank to end before the level block", 100000},
        {"shrank to empty", 0},
        {"grew by one byte", 524801},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        // The file has its wrong length before SaveLevels is called, which stands for a change
        // between an earlier check and the save.
        const Bytes changed = Resized(MakeSyntheticRom(41), r.size);
        WriteFileBytes(path, changed);

        const auto failure = Thrown<RomImageChanged>([&] { SaveLevels(path, RandomLevelGrid(9)); });
        REQUIRE(failure);
        CHECK(failure->when() == RomImageChanged::When::BeforeUse);
        CHECK(failure->found() == RomCheckResult::RomWrongSize);
        CHECK(failure->size() == r.size);
        // The refusal has to come before the first write; a save that noticed the length later
        // would already have put levels into the file.
        CHECK(ReadFileBytes(path) == changed);
    }
}

// Writing into a folder is refused by the system itself on some platforms
// (Linux: "Is a directory") and by the length test on others; either way the
// save ends with a reason and the folder is left as it was.
TEST_CASE("a save refuses a directory and leaves it as it was")
{
    TempDir dir;
    const fs::path path = dir / "image.smc";
    fs::create_directory(path);
    std::string reason;
    // Either kind of exception is accepted, and each must bring a text. A save that returns
    // normally is a failure in itself.
    try {
        SaveLevels(path, RandomLevelGrid(9));
        FAIL_CHECK("saving into a folder reported success");
    } catch (const RomImageChanged& changed) {
        CHECK(changed.found() == RomCheckResult::RomNotRegularFile);
        reason = changed.what();
    } catch (const std::system_error& error) {
        reason = error.what();
    }
    CHECK_MESSAGE(!reason.empty(), "no reason given");
    CHECK(fs::is_directory(path));
    // An empty folder also shows that no half-written image was left inside it.
    CHECK(fs::is_empty(path));
}

TEST_CASE("a save into a file another program changes during the save fails, and leaves it as that program made it")
{
    using Moment = RomImageRace::Moment;
    struct Row {
        const char* name;
        Moment moment;
        std::size_t cutTo; // the other program's new length; 524,800 rewrites bytes, keeping it
        RomCheckResult found;
    };
    // After the length test the image is about to be read; once read, the
    // file's identity is about to be taken again; once written beside the
    // file it is about to replace it.
    const Row rows[] = {
        {"cut to empty before the read", Moment::LengthTested, 0, RomCheckResult::RomWrongSize},
        {"cut short inside the level block before the read", Moment::LengthTested, 212000, RomCheckResult::RomWrongSize},
        {"cut short behind the level block before the read", Moment::LengthTested, 300000, RomCheckResult::RomWrongSize},
        {"lengthened by one byte before the read", Moment::LengthTested, 524801, RomCheckResult::RomWrongSize},
        {"rewritten at its length between the read and the identity test", Moment::ImageRead, 524800,
         RomCheckResult::RomRecognised},
        {"cut short between the read and the identity test", Moment::ImageRead, 300000, RomCheckResult::RomWrongSize},
        {"cut short before the replace", Moment::ImageWritten, 212000, RomCheckResult::RomWrongSize},
        {"lengthened before the replace", Moment::ImageWritten, 524801, RomCheckResult::RomWrongSize},
        {"rewritten at its length before the replace", Moment::ImageWritten, 524800, RomCheckResult::RomRecognised},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        WriteFileBytes(path, MakeSyntheticRom(41));
        // Written long ago, as a ROM is: the other program's write shows in
        // the file's times whatever their grain.
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
        // Made from other levels and another number than the first image, so the last comparison
        // can tell whose bytes are in the file.
        const Bytes othersImage = Resized(MakeSyntheticRom(RandomLevelGrid(5), 43), r.cutTo);
        // The action holds othersImage by reference, so the image must be declared before the race
        // and outlive it.
        RomImageRace race(r.moment, [&](const fs::path& file) { WriteFileBytes(file, othersImage); });

        const auto failure = Thrown<RomImageChanged>([&] { SaveLevels(path, RandomLevelGrid(9)); });
        CHECK(race.runs() == 1);
        REQUIRE(failure);
        CHECK(failure->when() == RomImageChanged::When::DuringSave);
        CHECK(failure->found() == r.found);
        CHECK(failure->size() == r.cutTo);
        // The other program's bytes stay, even those of a wrong length: the save neither replaces
        // them nor puts back the image it had read.
        CHECK(ReadFileBytes(path) == othersImage);
        // The new image is first written beside the old one, so a save that gives up has to remove
        // it. The folder may hold only the image itself.
        CHECK_MESSAGE(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()) == 1, "a file was left beside the image");
        const std::string text = failure->what();
        // The two cases need different words: a file that is still a ROM was changed by another
        // program, while one of a wrong length is no ROM image any more.
        CHECK_MESSAGE(text.find(r.found == RomCheckResult::RomRecognised ? "another program" : "no longer a ROM image")
                          != std::string::npos,
                      text);
    }
}

TEST_CASE("a save into a file left alone during the save works")
{
    TempDir dir;
    const fs::path path = dir / "image.smc";
    WriteFileBytes(path, MakeSyntheticRom(41));
    const LevelGrid levels = RandomLevelGrid(9);
    // The moment comes, and the file keeps its length.
    RomImageRace race(RomImageRace::Moment::LengthTested, [](const fs::path& file) { ResizeFile(file, 524800); });

    SaveLevels(path, levels);

    CHECK(race.runs() == 1);
    // Built with the same number and the new levels, this image differs from the first only in its
    // level block, so equality shows that the save wrote all levels and nothing else.
    CHECK(ReadFileBytes(path) == MakeSyntheticRom(levels, 41));
}
