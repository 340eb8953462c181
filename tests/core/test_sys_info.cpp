// Finding the system-information tool: in the registry (one held in memory,
// with real files in a temporary folder) and, through StartSysInfo, on the
// desktop's PATH; what is started, and when the caller must report that
// system information is unavailable.

#include "core/system_info/key_value.h"
#include "core/system_info/shell_words.h"
#include "core/system_info/sys_info.h"
#include "support/fake_registry.h"
#include "support/program_folder.h"
#include "support/temp_dir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// One of the two registry entries as a row stores it; "{dir}" in a value's
// text stands for the temporary folder.
struct Entry {
    enum Kind { Absent, KeyOnly, Value } kind = Absent;
    FakeValue value;
};

Entry Absent() { return {}; }
Entry KeyOnly() { return {Entry::KeyOnly, {}}; }
Entry Stored(FakeValue value) { return {Entry::Value, std::move(value)}; }

void Store(FakeRegistry& registry, const std::string& key, const std::string& name, Entry entry,
           const std::string& dir)
{
    if (entry.kind != Entry::Absent)
        registry.AddKey(key);
    if (entry.kind == Entry::Value) {
        entry.value.bytes = Replaced(entry.value.bytes, "{dir}", dir);
        registry.SetValue(key, name, entry.value);
    }
}

// The command line that starts the program file at path, as the platform quotes it.
std::string FileCommand(const std::string& path)
{
#ifdef _WIN32
    return '"' + path + '"';
#else
    return '\'' + path + '\''; // every path here holds a blank or a backslash
#endif
}

const char* const kNone = "<none>";
const char* const kThrows = "<throws>";

} // namespace

TEST_CASE("FindSystemInfoCommandInRegistry: the first value as read, else the program file in the second's folder")
{
    struct Row {
        const char* name;
        Entry first;
        Entry second;
        std::string file;    // at "{dir}/ms info\MSINFO32.EXE": "program", "folder", "bare" or ""
        std::string command; // "{dir}" for the folder; kNone or kThrows
        bool secondRead;
    };
    const std::string program = "{dir}/ms info\\MSINFO32.EXE";
    const Entry second = Stored(Sz("{dir}/ms info"));
    const Row rows[] = {
        {"first key names a program: taken as read, no file test, no second lookup",
         Stored(Sz("/opt/info/tool --summary")), second, "program", "/opt/info/tool --summary", false},
        {"first key names nothing that exists: still taken, second key not tried", Stored(Sz("/nowhere/tool")),
         second, "program", "/nowhere/tool", false},
        {"first absent, second names a folder with the program file", Absent(), second, "program",
         FileCommand(program), true},
        {"first key without its value counts as absent", KeyOnly(), second, "program", FileCommand(program), true},
        {"first absent, second's folder lacks the program file", Absent(), second, "", kNone, true},
        {"first absent, the program file is a folder", Absent(), second, "folder", kNone, true},
        {"both keys absent", Absent(), Absent(), "", kNone, true},
        {"first value of another type: the command stays empty",
         Stored({kRegExpandSz, std::string("%ProgramFiles%\\info.exe") + '\0'}), second, "program", "", false},
        {"first value REG_DWORD: its text is the command", Stored(Dword(5)), Absent(), "", "&h5", false},
        {"first value without a zero byte: no second lookup", Stored({kRegSz, std::string(1024, 'x')}), second,
         "program", kThrows, false},
        {"first value over 1024 bytes counts as absent", Stored(Sz(std::string(1100, 'x'))), second, "program",
         FileCommand(program), true},
        {"second value without a zero byte", Absent(), Stored({kRegSz, std::string(1024, 'y')}), "", kThrows, true},
#ifndef _WIN32
        // The folder text stays empty: the program file is looked for in the
        // working directory, under the name "\MSINFO32.EXE".
        {"second value of another type: the program file is looked for with no folder", Absent(),
         Stored({kRegBinary, std::string("ab") + '\0'}), "bare", FileCommand("\\MSINFO32.EXE"), true},
#endif
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir temp;
        const std::string dir = temp.path().string();
        // A backslash is part of the file name elsewhere, a separator on Windows.
        const fs::path programFile = temp.path().string() + "/ms info\\MSINFO32.EXE";
        if (r.file == "program")
            REQUIRE(WriteProgram(programFile));
        if (r.file == "folder")
            REQUIRE(fs::create_directories(programFile));
        if (r.file == "bare")
            REQUIRE(WriteProgram(temp.path() / "\\MSINFO32.EXE"));
        const ScopedCurrentDir inDir(temp.path());

        FakeRegistry registry;
        Store(registry, kSysInfoCommandKey, kSysInfoCommandValue, r.first, dir);
        Store(registry, kSysInfoDirectoryKey, kSysInfoDirectoryValue, r.second, dir);

        std::string found;
        try {
            const auto result = FindSystemInfoCommandInRegistry(registry);
            found = result ? *result : kNone;
        } catch (const RegistryValueError&) {
            found = kThrows;
        }
        CHECK(found == Replaced(r.command, "{dir}", dir));
        CHECK(registry.Opened(kSysInfoCommandKey));
        CHECK(registry.Opened(kSysInfoDirectoryKey) == r.secondRead);
        CHECK(registry.AllKeysClosed());
    }
}

// The program file's path, spaces and backslash included, comes back whole
// when its command line is split.
TEST_CASE("the program file's command line names its path whole")
{
    const std::string path = "/opt/ms info\\MSINFO32.EXE";
#ifdef _WIN32
    CHECK(CommandLineForFile(path) == '"' + path + '"');
#else
    const auto words = SplitShellWords(CommandLineForFile(path));
    REQUIRE(words);
    CHECK(*words == std::vector<std::string>{path});
#endif
}

#ifndef _WIN32
// On Windows the tool is found in the system's registry: see test_windows.
TEST_CASE("StartSysInfo starts the tool it finds, once, and reports what happened")
{
    struct Row {
        const char* name;
        bool installed; // hardinfo2 and hardinfo on PATH
        bool startable; // the launcher can start hardinfo2
        bool launcherThrows;
        bool started;
        int attempts; // all of them for hardinfo2
    };
    const Row rows[] = {
        {"found and started", true, true, false, true, 1},
        {"found, cannot start: nothing else is tried", true, false, false, false, 1},
        {"none found: nothing is started", false, true, false, false, 0},
        {"starting throws", true, true, true, false, 1},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        TempDir dir;
        const std::string program = (dir / "hardinfo2").string();
        if (r.installed) {
            REQUIRE(WriteProgram(dir / "hardinfo2"));
            REQUIRE(WriteProgram(dir / "hardinfo"));
        }
        const ScopedSearchEnvironment environment(dir.path().string(), std::nullopt);
        FakeLauncher launcher;
        if (r.startable)
            launcher.startableCommands.insert(program);
        launcher.throwOnStart = r.launcherThrows;

        CHECK(StartSysInfo(launcher) == r.started);
        CHECK(launcher.startAttempts == std::vector<std::string>(std::size_t(r.attempts), program));
    }
}
#endif
