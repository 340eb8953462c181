/*
 * Passes each call on to the Windows function of the same name, converting handles, sizes and
 * status codes between RegKey, RegStatus and the Windows types. An opened key stays open until the
 * caller gives it to RegCloseKey.
 */
#ifdef _WIN32

#include "core/registry/windows_registry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kelvarin {
namespace {

// Predefined roots are sign-widened 32-bit values, as RegKey keeps them.
HKEY ToHkey(RegKey key) { return reinterpret_cast<HKEY>(key); }

} // namespace

RegStatus WindowsRegistry::RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options,
                                         std::uint32_t accessMask, RegKey* result)
{
    HKEY opened = nullptr;
    // The leading :: picks the Windows function; without it the name would mean this member.
    const LONG status = ::RegOpenKeyExA(ToHkey(root), keyName, options, accessMask, &opened);
    if (status == ERROR_SUCCESS && result != nullptr)
        *result = reinterpret_cast<RegKey>(opened);
    return static_cast<RegStatus>(status);
}

RegStatus WindowsRegistry::RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* /*reserved*/,
                                            std::uint32_t* type, std::uint8_t* data, std::uint32_t* dataSize)
{
    DWORD valueType = 0;
    // A DWORD copy, since Windows wants a DWORD pointer and std::uint32_t is a different type
    // there.
    DWORD size = dataSize != nullptr ? *dataSize : 0;
    const LONG status = ::RegQueryValueExA(ToHkey(key), valueName, nullptr, &valueType, data,
                                           dataSize != nullptr ? &size : nullptr);
    if (type != nullptr)
        *type = valueType;
    // Copied back on failure too, so that a caller whose buffer is too small learns the size
    // needed.
    if (dataSize != nullptr)
        *dataSize = size;
    return static_cast<RegStatus>(status);
}

RegStatus WindowsRegistry::RegCloseKey(RegKey key)
{
    return static_cast<RegStatus>(::RegCloseKey(ToHkey(key)));
}

} // namespace kelvarin

#endif
