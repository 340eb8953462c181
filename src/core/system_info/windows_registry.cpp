// The system-information tool on Windows: found in the registry itself,
// through advapi32's ANSI calls.

#include "core/system_info/windows_registry.h"

#include "core/system_info/sys_info.h"

#include "core/windows_api.h"

namespace kelvarin {
namespace {

// Predefined roots are sign-widened 32-bit values, as RegKey keeps them.
HKEY ToHkey(RegKey key) { return reinterpret_cast<HKEY>(key); }

} // namespace

RegStatus WindowsRegistry::RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options,
                                         std::uint32_t accessMask, RegKey* result)
{
    HKEY opened = nullptr;
    const LONG status = ::RegOpenKeyExA(ToHkey(root), keyName, options, accessMask, &opened);
    if (status == ERROR_SUCCESS)
        *result = reinterpret_cast<RegKey>(opened);
    return static_cast<RegStatus>(status);
}

RegStatus WindowsRegistry::RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type,
                                            std::uint8_t* data, std::uint32_t* dataSize)
{
    DWORD valueType = 0;
    DWORD size = *dataSize;
    const LONG status = ::RegQueryValueExA(ToHkey(key), valueName, nullptr, &valueType, data, &size);
    *type = valueType;
    *dataSize = size;
    return static_cast<RegStatus>(status);
}

void WindowsRegistry::RegCloseKey(RegKey key) { ::RegCloseKey(ToHkey(key)); }

std::optional<std::string> FindSystemInfoCommand()
{
    WindowsRegistry registry;
    return FindSystemInfoCommandInRegistry(registry);
}

} // namespace kelvarin
