/*
 * Chooses the registry implementation at compile time and hands the caller a new instance to own.
 */
#include "core/registry/system_registry.h"

#ifdef _WIN32
#include "core/registry/windows_registry.h"
#else
#include "core/registry/desktop_registry.h"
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
