/*
 * Creates the platform's Registry implementation, chosen at compile time, and hands its ownership
 * to the caller.
 */
#include "registry/system_registry.h"

#ifdef _WIN32
#include "registry/windows_registry.h"
#else
#include "registry/desktop_registry.h"
#endif

namespace kelvarin {

std::unique_ptr<Registry> MakeSystemRegistry()
{
#ifdef _WIN32
    return std::make_unique<WindowsRegistry>();
#else
    return std::make_unique<DesktopRegistry>();
#endif
}

} // namespace kelvarin
