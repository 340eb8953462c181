#pragma once

// A registry held in memory that records how it is called, and a launcher
// that only records what it would start.

#include "core/system_info/program_launcher.h"
#include "core/system_info/registry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvarin::testing {

// Value types the program does not read, and the statuses the fake gives.
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr RegStatus kErrorFileNotFound = 2;
inline constexpr RegStatus kErrorInvalidHandle = 6;
inline constexpr RegStatus kErrorMoreData = 234;

struct FakeValue {
    std::uint32_t type = 0;
    std::string bytes; // stored as given: a terminating zero only when written
};

FakeValue Sz(const std::string& text); // REG_SZ with its zero byte
FakeValue Dword(std::uint32_t number); // REG_DWORD, least significant byte first

class FakeRegistry final : public Registry {
public:
    // Keys live under HKEY_LOCAL_MACHINE; names match exactly.
    void AddKey(const std::string& key) { keys_[key]; }
    void SetValue(const std::string& key, const std::string& name, FakeValue value) { keys_[key][name] = std::move(value); }

    RegStatus RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options, std::uint32_t accessMask,
                            RegKey* result) override;
    RegStatus RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                               std::uint32_t* dataSize) override;
    void RegCloseKey(RegKey key) override;

    struct OpenCall {
        RegKey root;
        std::string key;
        std::uint32_t options;
        std::uint32_t accessMask;
    };
    struct QueryCall {
        std::string key;
        std::string value;
        std::uint32_t bufferSize;
        bool bufferZeroed;
    };

    std::vector<OpenCall> opens;
    std::vector<QueryCall> queries;
    int successfulOpens = 0;
    int closes = 0;
    int badCloses = 0; // closes of a handle not open

    bool AllKeysClosed() const { return open_.empty() && badCloses == 0 && closes == successfulOpens; }
    bool Opened(const std::string& key) const;

private:
    std::map<std::string, std::map<std::string, FakeValue>> keys_;
    std::map<RegKey, std::string> open_;
    RegKey next_ = 100;
};

class FakeLauncher final : public ProgramLauncher {
public:
    std::set<std::string> startableCommands;
    bool throwOnStart = false;

    std::vector<std::string> startAttempts;
    std::vector<std::string> started;

    bool StartCommand(const std::string& commandLine) override;
};

} // namespace kelvarin::testing
