// Saves that are all or nothing: the level save and the whole-file writer
// under a fault at each of their steps, and a process that dies between any
// two of them; links, hard links and permissions kept.

#include "core/level/file_replacement.h"
#include "core/level/rom_image.h"
#include "support/file_faults.h"
#include "support/synthetic_rom.h"
#include "support/temp_dir.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#ifdef _WIN32
#include "core/windows_api.h"
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// Half-open range of the level block: kBlockStart is its first byte and kBlockEnd the first byte
// after it. Both are used only with the images that keep their header, since Headerless moves
// every byte down.
constexpr std::size_t kBlockStart = kLevelBlockOffset;
constexpr std::size_t kBlockEnd = kLevelBlockOffset + kLevelBlockSize;

// Takes its argument by value, so the caller's image keeps its header. The image must hold at
// least kCopierHeaderSize bytes, or the end of the erased range would lie past its end.
Bytes Headerless(Bytes rom)
{
    rom.erase(rom.begin(), rom.begin() + static_cast<std::ptrdiff_t>(kCopierHeaderSize));
    return rom;
}

// A directory iterator gives its entries in no set order, so the names go into a set that can be
// compared whole with the expected one. Subfolders are listed by name but not entered.
std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One writer under test: what is on disk before, what it should write, how.
struct Writer {
    const char* name;
    bool atomic; // a failure leaves the file as it was
    bool levelBlockOnly; // only the level block may ever change
    std::function<void(const TempDir&)> prepare;
    std::function<void(const TempDir&)> write;
    // Empty when the writer makes a file where none was. The fault test can then compare it with
    // an equally empty "now", so that a failed write must leave no file at all.
    std::optional<Bytes> before;
    Bytes intended;
    std::set<std::string> names; // what the folder holds before and after
};

// Shared by all the tests, so any expected image can be built apart from the save, by giving
// MakeSyntheticRom these levels and the same number as the image on disk.
const LevelGrid kNewLevels = RandomLevelGrid(77);

// Builds the table that the fault test and the killed-save test both walk. Each entry first gets
// its data, with the two functions left empty, because the functions are made from copies of that
// data.
std::vector<Writer> Writers()
{
    std::vector<Writer> writers;
    {
        // The number 5 on both sides gives two images that differ in nothing but the level block,
        // so the intended bytes also prove that the rest of the image was kept.
        Writer w{"level save, headered image", true, true, {}, {}, MakeSyntheticRom(5),
                 MakeSyntheticRom(kNewLevels, 5), {"image.smc"}};
        // The bytes are captured by value: w ends with this block and the vector holds a copy of
        // it, so a reference to w would dangle by the time a test calls the function.
        w.prepare = [before = *w.before](const TempDir& dir) { WriteFileBytes(dir / "image.smc", before); };
        w.write = [](const TempDir& dir) { SaveLevels(dir / "image.smc", kNewLevels); };
        writers.push_back(w);
    }
    {
        // levelBlockOnly is false here because the block range is that of an image with its
        // header, and it would point at the wrong bytes once the header is gone. The comparison
        // with the intended bytes still covers the whole file.
        Writer w{"level save, headerless image", true, false, {}, {}, Headerless(MakeSyntheticRom(6)),
                 Headerless(MakeSyntheticRom(kNewLevels, 6)), {"image.sfc"}};
        w.prepare = [before = *w.before](const TempDir& dir) { WriteFileBytes(dir / "image.sfc", before); };
        w.write = [](const TempDir& dir) { SaveLevels(dir / "image.sfc", kNewLevels, RomForm::Headerless); };
        writers.push_back(w);
    }
    {
        // The two sizes differ, 70000 bytes before and 90000 after, so a mix of old and new
        // contents cannot pass for either of them.
        Writer w{"whole file over an old one", true, false, {}, {}, RandomBytes(70000, 8), RandomBytes(90000, 9),
                 {"out.bps"}};
        w.prepare = [before = *w.before](const TempDir& dir) { WriteFileBytes(dir / "out.bps", before); };
        w.write = [intended = w.intended](const TempDir& dir) {
            WriteFileReplacing(dir / "out.bps", intended);
        };
        writers.push_back(w);
    }
    {
        // With no file before, there is nothing to prepare and the list of names is empty. The
        // fault test adds new.png to the expected names only when the write succeeds.
        Writer w{"whole new file", true, false, {}, {}, std::nullopt, RandomBytes(5000, 10), {}};
        w.prepare = [](const TempDir&) {};
        w.write = [intended = w.intended](const TempDir& dir) {
            WriteFileReplacing(dir / "new.png", intended);
        };
        writers.push_back(w);
    }
    {
        // A file with a second name is written in place, and read back.
        Writer w{"level save, hard-linked image (in place)", false, true, {}, {}, MakeSyntheticRom(11),
                 MakeSyntheticRom(kNewLevels, 11), {"image.smc", "also.smc"}};
        w.prepare = [before = *w.before](const TempDir& dir) {
            WriteFileBytes(dir / "image.smc", before);
            fs::create_hard_link(dir / "image.smc", dir / "also.smc");
        };
        w.write = [](const TempDir& dir) { SaveLevels(dir / "image.smc", kNewLevels); };
        writers.push_back(w);
    }
    return writers;
}

// The file the writer writes, whatever its name.
fs::path TargetIn(const TempDir& dir, const Writer& writer)
{
    // No entry of the table has more than one of these names on disk except by its hard link,
    // also.smc, which is left out here because it leads to the same file as image.smc.
    for (const char* name : {"image.smc", "image.sfc", "out.bps", "new.png"}) {
        if (fs::exists(dir / name))
            return dir / name;
    }
    // Reached when a write that should have made a file failed. "whole new file" contains "new"
    // and gives new.png, which does not exist, so the caller sees an absent file; another writer
    // whose file had vanished would get "missing".
    return dir / (std::string(writer.name).find("new") != std::string::npos ? "new.png" : "missing");
}

// Runs the writer once without a fault to learn how many steps it takes. The callers then number
// their faults from 1 to this count, which relies on the writer taking the same steps each time it
// starts from the same folder.
int CountSteps(const Writer& writer)
{
    TempDir dir;
    writer.prepare(dir);
    // Made after prepare, so that the steps counted are those of the write alone.
    InjectedFaults counting;
    writer.write(dir);
    return counting.steps();
}

// Images of different sizes are never the same here, which also keeps the index within b in the
// loop below.
bool SameOutsideLevelBlock(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((i < kBlockStart || i >= kBlockEnd) && a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

// Tries every writer with every kind of fault at every step, each time in a fresh folder. A writer
// of 4 steps, for example, gets 5 kinds times 4 places, or 20 runs.
TEST_CASE("a fault at any step of a save gives success with the intended bytes, or failure with the file as it was")
{
    const FaultKind kinds[] = {FaultKind::ShortWrite, FaultKind::IoError, FaultKind::NoSpace, FaultKind::Interrupted,
                               FaultKind::ShortWriteThenEio};
    int runs = 0, succeeded = 0, failed = 0;
    for (const Writer& writer : Writers()) {
        const int steps = CountSteps(writer);
        // Make, write, flush and replace at the least; write and flush in place.
        REQUIRE_MESSAGE(steps >= (writer.atomic ? 4 : 2), std::string(writer.name));
        for (const FaultKind kind : kinds) {
            for (int at = 1; at <= steps; ++at) {
                INFO(std::string(writer.name) << ", " << FaultName(kind) << " at step " << at << " of " << steps);
                TempDir dir;
                writer.prepare(dir);
                bool ok = true;
                {
                    // The faults end with this inner block, before the checks look at the file and
                    // the folder, so nothing is injected into the checks themselves.
                    InjectedFaults faults(kind, at);
                    try {
                        writer.write(dir);
                    } catch (const std::exception&) {
                        ok = false;
                    }
                }
                ++runs;
                (ok ? succeeded : failed)++;
                const fs::path target = TargetIn(dir, writer);
                // Kept as an optional so that a missing file is a value to compare and not an
                // error. It is never equal to the intended bytes, but it is equal to an empty
                // "before".
                const std::optional<Bytes> now =
                    fs::exists(target) ? std::optional(ReadFileBytes(target)) : std::nullopt;
                if (ok) {
                    CHECK(now == writer.intended);
                } else if (writer.atomic) {
                    CHECK(now == writer.before);
                }
                if (writer.levelBlockOnly) {
                    REQUIRE(now);
                    CHECK(SameOutsideLevelBlock(*now, *writer.before));
                }
                // Nothing is left beside the file, whatever happened.
                std::set<std::string> expected = writer.names;
                // A new file that was saved is the one case where the folder may end with a name
                // it did not start with.
                if (ok && !writer.before)
                    expected.insert(target.filename().string());
                CHECK(NamesIn(dir.path()) == expected);
                // A signal's interruption is retried, never a failure.
                if (kind == FaultKind::Interrupted || kind == FaultKind::ShortWrite)
                    CHECK(ok);
            }
        }
    }
    std::printf("fault table: %d runs, %d saved, %d failed\n", runs, succeeded, failed);
}

// Only a refusal to make the new file leads to writing in place. A failing medium is reported
// instead, and the image must then still hold its old bytes.
TEST_CASE("a save that cannot make a file beside the image writes it in place and reads it back")
{
    // As in a folder its user may not write: the new file cannot be made.
    struct Row {
        const char* name;
        int error;
        bool saved;
    };
    const Row rows[] = {
        {"folder not writable", EACCES, true},
        {"not permitted", EPERM, true},
        {"medium failing", EIO, false},
    };
    for (const Row& r : rows) {
        INFO(r.name);
        TempDir dir;
        const fs::path path = dir / "image.smc";
        const Bytes before = MakeSyntheticRom(12);
        WriteFileBytes(path, before);
        bool ok = true;
        {
            InjectedFaults faults(FileFaultSeam::Hook([&](FileStep step, std::size_t) {
                // Just the making of the new file fails. The other steps get an empty
                // InjectedFault and go on as usual, so the write in place can succeed.
                return step == FileStep::Create ? InjectedFault{r.error, {}} : InjectedFault{};
            }));
            try {
                // SaveLevels must report the failure as a std::system_error. An exception of
                // another type is not caught here and fails the test.
                SaveLevels(path, kNewLevels);
            } catch (const std::system_error&) {
                ok = false;
            }
        }
        CHECK(ok == r.saved);
        CHECK(ReadFileBytes(path) == (r.saved ? MakeSyntheticRom(kNewLevels, 12) : before));
        CHECK(NamesIn(dir.path()) == std::set<std::string>{"image.smc"});
    }
}

TEST_CASE("a file with other names keeps them all, each with the saved levels")
{
    TempDir dir;
    WriteFileBytes(dir / "image.smc", MakeSyntheticRom(13));
    fs::create_hard_link(dir / "image.smc", dir / "also.smc");

    SaveLevels(dir / "image.smc", kNewLevels);

    // (The C++ library counts no links on Windows; the system does.)
    const auto identity = IdentityOf(dir / "image.smc");
    REQUIRE(identity);
    CHECK(identity->links == 2);
    // Replacing image.smc with a new file would leave also.smc as a separate file with the old
    // levels. One identity with two links shows that both names still lead to the same file.
    CHECK(identity->SameFile(*IdentityOf(dir / "also.smc")));
    CHECK(ReadFileBytes(dir / "also.smc") == MakeSyntheticRom(kNewLevels, 13));
}

// The new file's name is the target's and 37 more characters: too long for
// the file system where the target's is near its limit of 255.
TEST_CASE("a file whose name is near the file system's limit is saved in place")
{
    // 246 and 4 make 250 characters, which the file system accepts, but 37 more make 287, over the
    // limit of 255. The target can therefore exist while the file beside it cannot.
    const std::string name = std::string(246, 'n') + ".smc";
    struct Row {
        const char* name;
        bool levels; // the level save, else the whole-file writer
        bool existing;
    };
    const Row rows[] = {
        {"level save", true, true},
        {"whole file over an old one", false, true},
        {"whole new file", false, false},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / name;
        if (r.existing)
            WriteFileBytes(path, MakeSyntheticRom(17));
        const Bytes intended = r.levels ? MakeSyntheticRom(kNewLevels, 17) : RandomBytes(3000, 18);
        if (r.levels)
            SaveLevels(path, kNewLevels);
        else
            WriteFileReplacing(path, intended);
        CHECK(ReadFileBytes(path) == intended);
        CHECK(NamesIn(dir.path()) == std::set<std::string>{name});
    }
}

#ifdef _WIN32

// Wine keeps what the program gives: the attributes. A read-only file is
// refused, as Windows refuses it to every user (Wine would let its
// superuser write), and stays as it was.
TEST_CASE("a replaced file keeps its attributes, and a new file has none of them")
{
    struct Row {
        const char* name;
        bool levels;
        DWORD attributes; // 0: no file before
    };
    const Row rows[] = {
        {"level save, hidden", true, FILE_ATTRIBUTE_HIDDEN},
        {"level save, hidden system file", true, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"level save, read-only", true, FILE_ATTRIBUTE_READONLY},
        {"whole file, hidden", false, FILE_ATTRIBUTE_HIDDEN},
        {"whole file, system", false, FILE_ATTRIBUTE_SYSTEM},
        {"whole file, read-only", false, FILE_ATTRIBUTE_READONLY},
        {"whole new file", false, 0},
    };
    // Only these three attributes are compared, since the system may set others by itself, such as
    // the archive attribute on a file that was written.
    constexpr DWORD kShown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path path = dir / "image.smc";
        const Bytes before = MakeSyntheticRom(19);
        if (r.attributes != 0) {
            WriteFileBytes(path, before);
            // Set after the bytes are written, because a read-only file could not be filled
            // afterwards. They are cleared again at the end of the row, since Windows does not
            // delete a read-only file.
            REQUIRE(::SetFileAttributesW(path.c_str(), r.attributes));
        }
        const Bytes intended = r.levels ? MakeSyntheticRom(kNewLevels, 19) : RandomBytes(2000, 20);
        std::optional<std::error_code> refused;
        try {
            if (r.levels)
                SaveLevels(path, kNewLevels);
            else
                WriteFileReplacing(path, intended);
        } catch (const std::system_error& error) {
            refused = error.code();
        }
        const DWORD now = ::GetFileAttributesW(path.c_str());
        // The failure value has all its bits set, so without this check a missing file would seem
        // to have every attribute.
        REQUIRE(now != INVALID_FILE_ATTRIBUTES);
        CHECK((now & kShown) == (r.attributes & kShown));
        if ((r.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            REQUIRE(refused);
            // Compared with a portable condition and not with a Windows error number, so the
            // error's category decides whether its code means that permission was denied.
            CHECK(*refused == std::errc::permission_denied);
            CHECK(ReadFileBytes(path) == before);
        } else {
            CHECK_FALSE(refused);
            CHECK(ReadFileBytes(path) == intended);
        }
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(NamesIn(dir.path()) == std::set<std::string>{"image.smc"});
    }
}

#endif

#ifndef _WIN32

// The save is given the link, not the file. Renaming a new file over the link itself would turn
// the link into a plain file and leave roms/image.smc with the old bytes, so both ends are
// checked.
TEST_CASE("a save keeps a symbolic link a link, and the file's permissions")
{
    struct Row {
        const char* name;
        bool levels; // the level save, else the whole-file writer
        fs::perms mode;
    };
    const Row rows[] = {
        {"level save, mode 600", true, fs::perms::owner_read | fs::perms::owner_write},
        {"level save, mode 664", true,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write
             | fs::perms::others_read},
        {"whole file, mode 600", false, fs::perms::owner_read | fs::perms::owner_write},
        {"whole file, mode 640", false, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const Row& r : rows) {
        INFO(r.name);
        TempDir dir;
        fs::create_directory(dir / "roms");
        const fs::path file = dir / "roms/image.smc";
        const fs::path link = dir / "link.smc";
        WriteFileBytes(file, MakeSyntheticRom(14));
        // Replaces the mode as a whole, so the file starts with exactly the row's permissions
        // whatever umask the test runs under.
        fs::permissions(file, r.mode, fs::perm_options::replace);
        // The link's text is relative, and the system resolves it from the folder that holds the
        // link, not from the current directory of the process.
        fs::create_symlink("roms/image.smc", link);

        const Bytes intended = r.levels ? MakeSyntheticRom(kNewLevels, 14) : RandomBytes(1000, 15);
        if (r.levels)
            SaveLevels(link, kNewLevels);
        else
            WriteFileReplacing(link, intended);

        CHECK(fs::is_symlink(link));
        CHECK(fs::read_symlink(link) == "roms/image.smc");
        CHECK(ReadFileBytes(file) == intended);
        CHECK((fs::status(file).permissions() & fs::perms::mask) == r.mode);
        CHECK(NamesIn(dir.path() / "roms") == std::set<std::string>{"image.smc"});
    }
}

TEST_CASE("a new file gets the access the umask leaves, and a replaced file keeps its own")
{
    struct Writer {
        const char* name;
        bool levels;
    };
    const Writer writers[] = {{"level save", true}, {"whole-file writer", false}};
    const mode_t masks[] = {077, 027, 002, 022};
    // The four masks leave 0600, 0640, 0664 and 0644, none of them 0604, so a replaced file that
    // took its mode from the umask would be noticed.
    constexpr mode_t kOwnMode = 0604; // what no umask gives
    for (const Writer& w : writers) {
        for (const mode_t mask : masks) {
            for (const bool replacing : {false, true}) {
                if (w.levels && !replacing)
                    continue; // levels are saved into an image only
                INFO(w.name << ", umask 0" << std::oct << mask << (replacing ? ", replacing a file" : ", new file"));
                TempDir dir;
                const fs::path path = dir / "image.smc";
                if (replacing) {
                    WriteFileBytes(path, MakeSyntheticRom(21));
                    REQUIRE(::chmod(path.c_str(), kOwnMode) == 0);
                }
                // The umask belongs to the whole process, so it is put back on both ways out,
                // before the checks run and before an exception leaves the test.
                const mode_t previous = ::umask(mask);
                try {
                    if (w.levels)
                        SaveLevels(path, kNewLevels);
                    else
                        WriteFileReplacing(path, RandomBytes(100, 22));
                } catch (...) {
                    ::umask(previous);
                    throw;
                }
                ::umask(previous);
                struct stat st {};
                REQUIRE(::stat(path.c_str(), &st) == 0);
                // A new file starts from 0666 less the bits of the mask: with 027 that is 0640. A
                // replaced file must show 0604 under every mask.
                CHECK((st.st_mode & 07777) == (replacing ? kOwnMode : (0666 & ~mask)));
            }
        }
    }
}

// Run as root: the save is made by a child process that has given up root
// for ids of users that the test makes up, as setpriv does; the system needs
// no entry for them to hold the process to their rights.
TEST_CASE("a file of another user in a shared folder keeps its owner: saved by a member of its group, it is written in place")
{
    if (::geteuid() != 0) {
        MESSAGE("skipped: only the superuser can make files of other users and run as them");
        return;
    }
    constexpr uid_t kOwner = 61001, kMember = 61002;
    constexpr gid_t kShared = 61010, kMembersOwn = 61011;
    struct Row {
        const char* name;
        bool levels;
        uid_t saver;
        gid_t saversGroup;
        bool inPlace;
    };
    const Row rows[] = {
        {"level save by the owner", true, kOwner, kShared, false},
        {"level save by another member of the group", true, kMember, kMembersOwn, true},
        {"whole file by the owner", false, kOwner, kShared, false},
        {"whole file by another member of the group", false, kMember, kMembersOwn, true},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const fs::path folder = dir / "shared";
        fs::create_directory(folder);
        // The made-up users must be able to pass through the temporary folder to reach the shared
        // one inside it.
        REQUIRE(::chmod(dir.path().c_str(), 0755) == 0);
        REQUIRE(::chown(folder.c_str(), 0, kShared) == 0);
        // The group may write in this folder, so the other member could make a file beside the
        // image. The write in place must therefore come from the owner that would be lost, as an
        // ordinary user cannot give a file to someone else.
        REQUIRE(::chmod(folder.c_str(), 0775) == 0);
        const fs::path path = folder / "image.smc";
        WriteFileBytes(path, MakeSyntheticRom(23));
        REQUIRE(::chown(path.c_str(), kOwner, kShared) == 0);
        REQUIRE(::chmod(path.c_str(), 0664) == 0);
        struct stat before {};
        REQUIRE(::stat(path.c_str(), &before) == 0);
        const Bytes intended = r.levels ? MakeSyntheticRom(kNewLevels, 23) : RandomBytes(4000, 24);

        // Buffered output is written out before the fork, so that the child does not start with a
        // copy of text the parent has yet to print.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        REQUIRE(child >= 0);
        if (child == 0) {
            const gid_t groups[] = {kShared};
            // The order matters: the groups are set while the process is still root, since after
            // setresuid it would have no right to change them. All three ids of each kind are set,
            // so root cannot be taken back.
            if (::setgroups(1, groups) != 0 || ::setresgid(r.saversGroup, r.saversGroup, r.saversGroup) != 0
                || ::setresuid(r.saver, r.saver, r.saver) != 0)
                ::_exit(3);
            try {
                if (r.levels)
                    SaveLevels(path, kNewLevels);
                else
                    WriteFileReplacing(path, intended);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        REQUIRE(::waitpid(child, &status, 0) == child);
        // The child leaves with 0 after a save, 1 after an exception and 3 if it could not change
        // its ids. It uses _exit so that no destructors run, and its copy of the temporary folder
        // object does nothing to the folder the parent still checks.
        REQUIRE(WIFEXITED(status));
        CHECK(WEXITSTATUS(status) == 0);

        struct stat after {};
        REQUIRE(::stat(path.c_str(), &after) == 0);
        CHECK(after.st_uid == kOwner);
        CHECK(after.st_gid == kShared);
        CHECK((after.st_mode & 07777) == 0664);
        // The inode number tells the two ways of saving apart: a write in place keeps it, while a
        // new file renamed over the old one brings its own.
        CHECK((after.st_ino == before.st_ino) == r.inPlace);
        CHECK(ReadFileBytes(path) == intended);
        CHECK(NamesIn(folder) == std::set<std::string>{"image.smc"});
    }
}

TEST_CASE("a save killed between any two of its steps leaves the old image or the new one, and the next save works")
{
    int runs = 0, old = 0, saved = 0, torn = 0, leftovers = 0;
    for (const Writer& writer : Writers()) {
        // A write in place can be cut off halfway, and without an earlier file there is no old
        // image to find, so neither kind of writer can be held to "old or new".
        if (!writer.atomic || !writer.before)
            continue;
        const int steps = CountSteps(writer);
        // Stopped before each step, and after the last.
        for (int stopAt = 1; stopAt <= steps + 1; ++stopAt) {
            INFO(std::string(writer.name) << ", killed before step " << stopAt << " of " << steps);
            TempDir dir;
            writer.prepare(dir);
            std::fflush(nullptr);
            const pid_t child = ::fork();
            REQUIRE(child >= 0);
            if (child == 0) {
                // The child dies there as a killed process does: nothing of
                // its own is cleaned up.
                InjectedFaults stop([stopAt](int step) {
                    if (step == stopAt)
                        ::_exit(9);
                });
                try {
                    writer.write(dir);
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            int status = 0;
            REQUIRE(::waitpid(child, &status, 0) == child);
            REQUIRE(WIFEXITED(status));
            // 9 means that the child died at the chosen step, 2 that the write threw, and 0 that
            // it finished, which is right only for the last value of stopAt.
            CHECK(WEXITSTATUS(status) == (stopAt <= steps ? 9 : 0));
            ++runs;

            const fs::path target = TargetIn(dir, writer);
            const Bytes now = ReadFileBytes(target);
            if (now == *writer.before)
                ++old;
            else if (now == writer.intended)
                ++saved;
            else
                ++torn;
            CHECK((now == *writer.before || now == writer.intended));
            // Counted before the second save below. An unfinished file is allowed after a kill,
            // since the dead process could not remove it, so the number is reported and not
            // checked.
            leftovers += static_cast<int>(NamesIn(dir.path()).size() - writer.names.size());

            // A file left by the dead save is in no one's way.
            if (writer.levelBlockOnly)
                CHECK(CheckRomImage(target) == RomCheckResult::RomRecognised);
            writer.write(dir);
            CHECK(ReadFileBytes(target) == writer.intended);
        }
    }
    CHECK(torn == 0);
    // These two show that the kills fell on both sides of the replacement. If every run ended with
    // the same image, the check for torn files would prove little.
    CHECK(saved > 0);
    CHECK(old > 0);
    std::printf("killed saves: %d runs, %d old, %d new, %d torn; %d unfinished files left for their user\n", runs, old,
                saved, torn, leftovers);
}

TEST_CASE("a file left by a dead save says what it is")
{
    TempDir dir;
    WriteFileBytes(dir / "image.smc", MakeSyntheticRom(16));
    std::fflush(nullptr);
    const pid_t child = ::fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        // Stops the child when the new file is complete but has not yet taken the image's place,
        // so what is left must hold all the new bytes.
        InjectedFaults stop(FileFaultSeam::Hook([](FileStep step, std::size_t) {
            if (step == FileStep::Replace)
                ::_exit(9);
            return InjectedFault{};
        }));
        SaveLevels(dir / "image.smc", kNewLevels);
        ::_exit(0);
    }
    int status = 0;
    REQUIRE(::waitpid(child, &status, 0) == child);
    const std::set<std::string> names = NamesIn(dir.path());
    REQUIRE(names.size() == 2);
    // The set is sorted, and image.smc is the beginning of the other name, so it comes first and
    // the unfinished file second.
    const std::string left = *std::next(names.begin());
    CHECK(left.rfind("image.smc.kelvarin-unfinished-", 0) == 0);
    CHECK(ReadFileBytes(dir / left) == MakeSyntheticRom(kNewLevels, 16));
}

#endif
