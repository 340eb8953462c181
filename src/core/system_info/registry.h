#pragma once

#include <cstdint>

namespace kelvarin {

// A registry key handle. Predefined roots and opened keys share the type, as
// they do in the Windows registry, where a handle is pointer-sized.
using RegKey = std::uintptr_t;

// A registry call's status: 0 is success, anything else a Windows error code.
using RegStatus = std::int32_t;

// HKEY_LOCAL_MACHINE: the 32-bit value 0x80000002, widened with its sign as
// Windows widens its predefined roots on 64-bit systems.
inline constexpr RegKey kHKeyLocalMachine =
    static_cast<RegKey>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002u)));

inline constexpr RegStatus kErrorSuccess = 0;

// The value types GetKeyValue reads.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

// The three registry calls the About box's lookups make, with the meaning of
// their advapi32 namesakes (ANSI forms): texts are zero-terminated byte
// strings, sizes are in bytes. Windows answers them from its registry; no
// other system has one.
class Registry {
public:
    virtual ~Registry() = default;

    // Opens keyName below root; on success *result holds a handle that the
    // caller closes with RegCloseKey.
    virtual RegStatus RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options,
                                    std::uint32_t accessMask, RegKey* result) = 0;

    // Reads the value valueName of an open key into data. *dataSize holds the
    // buffer's size on entry and the value's size on return. A value that
    // does not fit is not read and gives a status other than 0.
    virtual RegStatus RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                                       std::uint32_t* dataSize) = 0;

    virtual void RegCloseKey(RegKey key) = 0;
};

} // namespace kelvarin
