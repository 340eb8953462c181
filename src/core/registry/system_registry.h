#pragma once

#include "core/registry/registry.h"

#include <memory>

namespace kelvarin {

// The platform's registry: advapi32's on Windows, a DesktopRegistry elsewhere.
std::unique_ptr<Registry> MakeSystemRegistry();

} // namespace kelvarin
