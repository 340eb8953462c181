// What only Windows has: the ROM image through a Win32 file handle (wide file
// names, sharing, folders and devices), and the registry lookups against the
// system's own registry, under a key of the test's own in HKEY_CURRENT_USER
// that is made for the test and deleted after it.

#include "core/level/file_access.h"
#include "core/level/rom_image.h"
#include "core/system_info/key_value.h"
#include "core/system_info/sys_info.h"
#include "core/system_info/windows_registry.h"
#include "support/synthetic_rom.h"
#include "support/temp_dir.h"
#include "support/thrown.h"

#include <doctest/doctest.h>

#include "core/windows_api.h"

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// A second handle on the file, as another program would hold it.
class OtherProgramsHandle {
public:
    OtherProgramsHandle(const fs::path& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherProgramsHandle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

    Bytes ReadAt(std::uint64_t offset, std::size_t count) const
    {
        Bytes bytes(count);
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        DWORD got = 0;
        if (!::ReadFile(handle_, bytes.data(), static_cast<DWORD>(count), &got, &at))
            got = 0;
        bytes.resize(got);
        return bytes;
    }

private:
    HANDLE handle_;
};

} // namespace

TEST_CASE("the ROM image through the Windows file handle: no create, no truncate, one write, flushed")
{
    TempDir dir;
    const fs::path path = dir / "image.smc";

    // A missing file is not made by opening it for writing.
    CHECK_FALSE(FileHandle::OpenExisting(path, FileHandle::Mode::WriteInPlace));
    CHECK_FALSE(fs::exists(path));

    const Bytes original = MakeSyntheticRom(5);
    WriteFileBytes(path, original);
    const Bytes block = RandomBytes(kLevelBlockSize, 6);

    auto file = FileHandle::OpenExisting(path, FileHandle::Mode::WriteInPlace);
    REQUIRE(file);
    // Opening for writing kept every byte, and the length is read on the handle.
    CHECK(file->IsRegularFile());
    CHECK(file->Size() == kRomImageSize);
    file->WriteExactlyAndFlush(kLevelBlockOffset, block);
    CHECK(file->Size() == kRomImageSize);

    // Before the handle is closed, another program already reads the new bytes.
    {
        const OtherProgramsHandle reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        REQUIRE(reader.valid());
        CHECK(reader.ReadAt(kLevelBlockOffset, block.size()) == block);
    }
    file->Close();

    Bytes expected = original;
    std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(kLevelBlockOffset));
    CHECK(ReadFileBytes(path) == expected);

    // And the level procedures give the same bytes back.
    LevelGrid grid;
    LoadLevels(path, grid);
    CHECK(std::memcmp(grid.cells().data(), block.data(), block.size()) == 0);
}

TEST_CASE("a read handle refuses to write, with the Windows error")
{
    TempDir dir;
    const fs::path path = dir / "image.smc";
    const Bytes original = MakeSyntheticRom(5);
    WriteFileBytes(path, original);

    auto file = FileHandle::OpenExisting(path, FileHandle::Mode::Read);
    REQUIRE(file);
    const Bytes block(16, 0xEE);
    const auto error =
        Thrown<std::system_error>([&] { file->WriteExactlyAndFlush(kLevelBlockOffset, block); });
    REQUIRE(error);
    CHECK(error->code().category() == std::system_category());
    CHECK(error->code().value() == ERROR_ACCESS_DENIED);
    file->Close();
    CHECK(ReadFileBytes(path) == original);
}

TEST_CASE("a folder and a device are no ROM image, and opening them does not wait")
{
    TempDir dir;
    fs::create_directory(dir / "folder");

    auto folder = FileHandle::OpenExisting(dir / "folder", FileHandle::Mode::Read);
    REQUIRE(folder);
    CHECK_FALSE(folder->IsRegularFile());
    folder->Close();
    CHECK(CheckRomImage(dir / "folder") == RomCheckResult::RomNotRegularFile);

    // The null device: a character device, refused by its type before any read.
    CHECK(CheckRomImage(L"\\\\.\\NUL") == RomCheckResult::RomNotRegularFile);

    LevelGrid grid = RandomLevelGrid(3);
    const LevelGrid before = grid;
    try {
        LoadLevels(dir / "folder", grid);
        FAIL_CHECK("loading a folder reported success");
    } catch (const RomImageChanged& changed) {
        CHECK(changed.found() == RomCheckResult::RomNotRegularFile);
    }
    CHECK(grid == before);

    // Windows opens no folder for writing: the system's own refusal.
    const auto error = Thrown<std::system_error>([&] { SaveLevels(dir / "folder", grid); });
    REQUIRE(error);
    CHECK(error->code().value() == ERROR_ACCESS_DENIED);
    CHECK(fs::is_directory(dir / "folder"));
}

TEST_CASE("a file that another program holds without sharing gives a clear failure")
{
    TempDir dir;
    const fs::path path = dir / "image.smc";
    const Bytes original = MakeSyntheticRom(8);
    WriteFileBytes(path, original);

    LevelGrid grid = RandomLevelGrid(4);
    const LevelGrid before = grid;
    {
        const OtherProgramsHandle holder(path, GENERIC_READ | GENERIC_WRITE, 0);
        REQUIRE(holder.valid());

        for (const auto& [name, work] :
             {std::pair<const char*, std::function<void()>>{"check", [&] { CheckRomImage(path); }},
              {"load", [&] { LoadLevels(path, grid); }},
              {"save", [&] { SaveLevels(path, RandomLevelGrid(5)); }}}) {
            INFO(std::string(name));
            const auto error = Thrown<std::system_error>(work);
            REQUIRE(error);
            CHECK(error->code().category() == std::system_category());
            CHECK(error->code().value() == ERROR_SHARING_VIOLATION);
            CHECK(std::string(error->what()).find("cannot open the file") != std::string::npos);
        }
    }
    CHECK(grid == before);
    CHECK(ReadFileBytes(path) == original);
    // Once the other program lets go, the file is a ROM image again.
    CHECK(CheckRomImage(path) == RomCheckResult::RomRecognised);
}

TEST_CASE("a file name with ä and a CJK character goes through the wide calls unchanged")
{
    TempDir dir;
    const std::wstring name = L"Spiel \u00e4 \u6f22.smc";
    const fs::path path = dir.path() / name;
    const LevelGrid levels = RandomLevelGrid(12);
    WriteFileBytes(path, MakeSyntheticRom(13));

    CHECK(CheckRomImage(path) == RomCheckResult::RomRecognised);
    SaveLevels(path, levels);
    LevelGrid grid;
    LoadLevels(path, grid);
    CHECK(grid == levels);

    // The one file in the folder has that very name: nothing was made under a
    // name of the ANSI code page, such as "Spiel a ?.smc".
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().wstring());
    CHECK(names == std::vector<std::wstring>{name});
    CHECK(ReadFileBytes(path) == MakeSyntheticRom(levels, 13));
}

namespace {

// HKEY_CURRENT_USER, sign-widened as RegKey keeps the predefined roots.
const RegKey kHKeyCurrentUser = static_cast<RegKey>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
const wchar_t* const kTestKey = L"Software\\KelvarinTest";

// The test's own key under HKEY_CURRENT_USER\Software\KelvarinTest: made
// empty at the start, deleted with everything below it at the end.
class TestKey {
public:
    TestKey()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
        REQUIRE(::RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr)
                == ERROR_SUCCESS);
    }
    ~TestKey()
    {
        ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    HKEY handle() const { return key_; }

    // Stores a value of the type under the sub-key (made when missing), as
    // given: a terminating zero only when the bytes hold one.
    void Set(const std::string& subKey, const std::string& name, DWORD type, const std::string& bytes) const
    {
        HKEY sub = nullptr;
        REQUIRE(::RegCreateKeyExA(key_, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr)
                == ERROR_SUCCESS);
        const LONG status = ::RegSetValueExA(sub, name.c_str(), 0, type,
                                             reinterpret_cast<const BYTE*>(bytes.data()),
                                             static_cast<DWORD>(bytes.size()));
        ::RegCloseKey(sub);
        REQUIRE(status == ERROR_SUCCESS);
    }
    void AddKey(const std::string& subKey) const
    {
        HKEY sub = nullptr;
        REQUIRE(::RegCreateKeyExA(key_, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr)
                == ERROR_SUCCESS);
        ::RegCloseKey(sub);
    }

private:
    HKEY key_ = nullptr;
};

bool KeyExists(HKEY root, const wchar_t* name)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// The system's registry with HKEY_LOCAL_MACHINE standing at the test's key:
// the lookups run their own advapi32 calls on keys of the same shape.
class RerootedRegistry final : public Registry {
public:
    explicit RerootedRegistry(HKEY root) : root_(reinterpret_cast<RegKey>(root)) {}

    RegStatus RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options, std::uint32_t accessMask,
                            RegKey* result) override
    {
        opens.push_back(keyName);
        return system_.RegOpenKeyExA(root == kHKeyLocalMachine ? root_ : root, keyName, options, accessMask,
                                     result);
    }
    RegStatus RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                               std::uint32_t* dataSize) override
    {
        return system_.RegQueryValueExA(key, valueName, type, data, dataSize);
    }
    void RegCloseKey(RegKey key) override { system_.RegCloseKey(key); }

    std::vector<std::string> opens;

private:
    WindowsRegistry system_;
    RegKey root_;
};

std::string Dword(std::uint32_t number)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &number, 4);
    return bytes;
}

} // namespace

TEST_CASE("GetKeyValue against the system's registry")
{
    const std::string keyName = "Software\\KelvarinTest\\Values";
    struct Row {
        const char* name;
        bool stored;     // the key and value are written
        DWORD type;
        std::string bytes;
        const char* valueName;
        std::string outcome; // "true", "false" or "throws"
        std::string after;   // the text afterwards; it starts as "keep"
    };
    const Row rows[] = {
        {"REG_SZ", true, REG_SZ, std::string("C:\\Tools\\info.exe /x") + '\0', "Entry", "true",
         "C:\\Tools\\info.exe /x"},
        {"REG_SZ empty", true, REG_SZ, std::string(1, '\0'), "Entry", "true", ""},
        {"REG_EXPAND_SZ leaves the text", true, REG_EXPAND_SZ, std::string("%SystemRoot%\\x.exe") + '\0', "Entry",
         "true", "keep"},
        {"REG_DWORD", true, REG_DWORD, Dword(0x1E240), "Entry", "true", "&h1E240"},
        {"REG_DWORD all bits", true, REG_DWORD, Dword(0xFFFFFFFFu), "Entry", "true", "&hFFFFFFFF"},
        {"REG_SZ filling the buffer, zero last", true, REG_SZ, std::string(1023, 'x') + '\0', "Entry", "true",
         std::string(1023, 'x')},
        // Text values are converted on the way, and may gain a zero byte there;
        // binary ones come back as stored.
        {"1024 bytes and no zero byte", true, REG_BINARY, std::string(1024, '\x7f'), "Entry", "throws", "keep"},
        {"too long for the buffer", true, REG_SZ, std::string(1100, 'x') + '\0', "Entry", "false", ""},
        {"missing value", true, REG_SZ, std::string("a") + '\0', "Other", "false", ""},
        {"missing key", false, REG_SZ, "", "Entry", "false", ""},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const TestKey key;
        if (r.stored)
            key.Set("Values", "Entry", r.type, r.bytes);

        WindowsRegistry registry;
        std::string text = "keep";
        std::string outcome = "throws";
        try {
            outcome = GetKeyValue(registry, kHKeyCurrentUser, keyName, r.valueName, text) ? "true" : "false";
        } catch (const RegistryValueError&) {
        }
        CHECK(outcome == r.outcome);
        CHECK(text == r.after);
    }
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey));
}

TEST_CASE("the About box's two lookups against the system's registry, under keys of the same shape")
{
    TempDir dir;
    const std::string folder = dir.path().string() + "\\ms info";
    fs::create_directories(dir.path() / "ms info");
    {
        std::ofstream program(dir.path() / "ms info" / "MSINFO32.EXE", std::ios::binary);
        program << "MZ";
    }
    fs::create_directories(dir.path() / "empty");
    const std::string sz = std::string(1, '\0');

    SUBCASE("the first value is the command, as read")
    {
        const TestKey key;
        key.Set(kSysInfoCommandKey, kSysInfoCommandValue, REG_SZ, "C:\\Nowhere\\msinfo32.exe /report" + sz);
        key.Set(kSysInfoDirectoryKey, kSysInfoDirectoryValue, REG_SZ, folder + sz);
        RerootedRegistry registry(key.handle());
        CHECK(FindSystemInfoCommandInRegistry(registry) == "C:\\Nowhere\\msinfo32.exe /report");
        CHECK(registry.opens == std::vector<std::string>{kSysInfoCommandKey});
    }
    SUBCASE("else the program file in the second value's folder, quoted")
    {
        const TestKey key;
        key.AddKey(kSysInfoCommandKey);
        key.Set(kSysInfoDirectoryKey, kSysInfoDirectoryValue, REG_SZ, folder + sz);
        RerootedRegistry registry(key.handle());
        CHECK(FindSystemInfoCommandInRegistry(registry) == '"' + folder + "\\MSINFO32.EXE\"");
        CHECK(registry.opens == std::vector<std::string>{kSysInfoCommandKey, kSysInfoDirectoryKey});
    }
    SUBCASE("a folder without the program file gives nothing")
    {
        const TestKey key;
        key.Set(kSysInfoDirectoryKey, kSysInfoDirectoryValue, REG_SZ, dir.path().string() + "\\empty" + sz);
        RerootedRegistry registry(key.handle());
        CHECK_FALSE(FindSystemInfoCommandInRegistry(registry));
    }
    SUBCASE("no keys at all give nothing")
    {
        const TestKey key;
        RerootedRegistry registry(key.handle());
        CHECK_FALSE(FindSystemInfoCommandInRegistry(registry));
        CHECK(registry.opens == std::vector<std::string>{kSysInfoCommandKey, kSysInfoDirectoryKey});
    }
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, kTestKey));
}
