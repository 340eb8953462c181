/*
 * Imitates the registry's open, query and close calls over a command found on the system. Opening
 * the one known key runs the finder and stores its answer under a new handle, querying reads that
 * stored text, and closing discards it. A command thus stays fixed while its handle is open,
 * though a later opening may find another.
 */
#include "core/registry/desktop_registry.h"

#include "core/registry/sys_info.h"
#include "core/registry/system_info_programs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kelvarin {
namespace {

inline constexpr RegStatus kErrorInvalidParameter = 87;

bool SameNameIgnoringCase(const char* given, std::string_view wanted)
{
    // A string_view must not be made from a null pointer, so a null name matches nothing.
    if (given == nullptr)
        return false;
    const std::string_view name(given);
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

DesktopRegistry::DesktopRegistry() : DesktopRegistry(FindSystemInfoCommandInEnvironment) {}

DesktopRegistry::DesktopRegistry(CommandFinder findCommand) : findCommand_(std::move(findCommand)) {}

RegStatus DesktopRegistry::RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t /*options*/,
                                         std::uint32_t /*accessMask*/, RegKey* result)
{
    if (result == nullptr)
        return kErrorInvalidParameter;
    if (root != kHKeyLocalMachine || !SameNameIgnoringCase(keyName, kSysInfoCommandKey))
        return kErrorFileNotFound;
    // An empty std::function would throw when called, so it counts as finding nothing.
    std::optional<std::string> command = findCommand_ ? findCommand_() : std::nullopt;
    if (!command)
        return kErrorFileNotFound;
    // Handles count up from 1 and are not reused, so a closed one stays invalid.
    const RegKey handle = nextHandle_++;
    openKeys_.emplace(handle, std::move(*command));
    *result = handle;
    return kErrorSuccess;
}

RegStatus DesktopRegistry::RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* /*reserved*/,
                                            std::uint32_t* type, std::uint8_t* data, std::uint32_t* dataSize)
{
    const auto open = openKeys_.find(key);
    if (open == openKeys_.end())
        return kErrorInvalidHandle;
    if (!SameNameIgnoringCase(valueName, kSysInfoCommandValue))
        return kErrorFileNotFound;
    if (data != nullptr && dataSize == nullptr)
        return kErrorInvalidParameter;

    const std::string& command = open->second;
    const auto needed = static_cast<std::uint32_t>(command.size() + 1); // with its zero byte
    if (type != nullptr)
        *type = kRegSz;
    if (dataSize == nullptr)
        return kErrorSuccess;
    // The caller's room is read before the needed size replaces it. A 17-character command needs
    // 18 bytes: with room for 17 the caller gets kErrorMoreData, 18 in dataSize and untouched
    // data.
    const std::uint32_t room = *dataSize;
    *dataSize = needed;
    if (data == nullptr)
        return kErrorSuccess;
    if (room < needed)
        return kErrorMoreData;
    std::memcpy(data, command.c_str(), needed);
    return kErrorSuccess;
}

RegStatus DesktopRegistry::RegCloseKey(RegKey key)
{
    return openKeys_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

} // namespace kelvarin
