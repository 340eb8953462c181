#pragma once

#include "core/registry/registry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kelvarin {

// The registry on a system that has none. It holds no keys of its own and
// answers one question only: the value "PATH" of
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO, the command of
// the system-information tool, which it gives as the command of the desktop's
// own system-information program when one is installed. Every other key is
// absent. Key and value names match without regard to case, as in Windows.
class DesktopRegistry final : public Registry {
public:
    // Gives the tool's command line, or nothing; asked each time the key is opened.
    using CommandFinder = std::function<std::optional<std::string>()>;

    DesktopRegistry();
    explicit DesktopRegistry(CommandFinder findCommand);

    RegStatus RegOpenKeyExA(RegKey root, const char* keyName, std::uint32_t options, std::uint32_t accessMask,
                            RegKey* result) override;
    RegStatus RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* dataSize) override;
    RegStatus RegCloseKey(RegKey key) override;

private:
    CommandFinder findCommand_;
    std::map<RegKey, std::string> openKeys_; // handle -> the command it holds
    RegKey nextHandle_ = 1;
};

} // namespace kelvarin
