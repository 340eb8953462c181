#pragma once

#include "core/system_info/registry.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelvarin {

// The access the About box asks for when it opens a key: READ_CONTROL with
// query, set, create-subkey, enumerate, notify and create-link rights.
inline constexpr std::uint32_t kKeyValueAccessMask = 0x2003F;

// The size of the buffer a value is read into; longer values count as absent.
inline constexpr std::size_t kKeyValueBufferSize = 1024;

// Raised when a value fills the whole buffer without a terminating zero byte.
class RegistryValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one registry value as text. Gives true when the value was read:
// keyVal then holds a REG_SZ value's text (up to its first zero byte), or a
// REG_DWORD value as "&h" and hexadecimal digits; other types leave keyVal as
// it was. Gives false, with keyVal emptied, when the key cannot be opened or
// the value cannot be read. Throws RegistryValueError for a value without a
// zero byte in the buffer. The key is always closed before this returns or
// throws.
bool GetKeyValue(Registry& registry, RegKey keyRoot, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal);

} // namespace kelvarin
