/*
 * Imitates the registry calls on nested maps, and program starts on a set of command lines.
 * Opening a key hands out a handle that queries and closes look up again, while the call logs and
 * counters let a test check the order, the buffers and the balance of opens and closes.
 */
#include "support/fake_registry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kelvarin::testing {

FakeValue Sz(const std::string& text)
{
    return {kRegSz, text + '\0'};
}

FakeValue Dword(std::uint32_t number)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((number >> (8 * i)) & 0xFF);
    return {kRegDword, bytes};
}

RegStatus FakeRegistry::RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options,
                                      std::uint32_t accessMask, RegKey* result)
{
    opens.push_back({root, keyName, options, accessMask});
    if (root != kHKeyLocalMachine || keys_.count(keyName) == 0)
        return kErrorFileNotFound;
    // Handle numbers are not reused, so a second close of the same handle is caught as a bad close
    // even after other keys were opened.
    const RegKey handle = next_++;
    open_[handle] = keyName;
    ++successfulOpens;
    *result = handle;
    return kErrorSuccess;
}

RegStatus FakeRegistry::RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type,
                                         std::uint8_t* data, std::uint32_t* dataSize)
{
    const auto open = open_.find(key);
    if (open == open_.end())
        return kErrorInvalidHandle;
    // Looked at before the value is copied in, while the buffer and its size are still as the
    // caller passed them.
    const bool zeroed = data != nullptr && dataSize != nullptr
        && std::all_of(data, data + *dataSize, [](std::uint8_t b) { return b == 0; });
    queries.push_back({open->second, valueName, dataSize ? *dataSize : 0, zeroed});

    const auto& values = keys_.at(open->second);
    const auto value = values.find(valueName);
    if (value == values.end())
        return kErrorFileNotFound;
    const auto& bytes = value->second.bytes;
    *type = value->second.type;
    // The room is saved before the size is overwritten. A 5-byte value offered 4 bytes reports
    // size 5 with kErrorMoreData and leaves the buffer untouched.
    const std::uint32_t room = *dataSize;
    *dataSize = static_cast<std::uint32_t>(bytes.size());
    if (bytes.size() > room)
        return kErrorMoreData;
    std::memcpy(data, bytes.data(), bytes.size());
    return kErrorSuccess;
}

void FakeRegistry::RegCloseKey(RegKey key)
{
    ++closes;
    if (open_.erase(key) == 0)
        ++badCloses;
}

bool FakeRegistry::Opened(const std::string& key) const
{
    return std::any_of(opens.begin(), opens.end(), [&](const OpenCall& call) { return call.key == key; });
}

bool FakeLauncher::StartCommand(const std::string& commandLine)
{
    // Recorded ahead of the throw and the refusal, so failed starts show here but not in the
    // started list.
    startAttempts.push_back(commandLine);
    if (throwOnStart)
        throw std::runtime_error("cannot start");
    if (startableCommands.count(commandLine) == 0)
        return false;
    started.push_back(commandLine);
    return true;
}

} // namespace kelvarin::testing
