#pragma once

// The system's own registry, through advapi32's ANSI calls. Windows only.

#include "core/system_info/registry.h"

namespace kelvarin {

class WindowsRegistry final : public Registry {
public:
    RegStatus RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options, std::uint32_t accessMask,
                            RegKey* result) override;
    RegStatus RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type, std::uint8_t* data,
                               std::uint32_t* dataSize) override;
    void RegCloseKey(RegKey key) override;
};

} // namespace kelvarin
