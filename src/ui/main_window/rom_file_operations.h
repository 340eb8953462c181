#pragma once

#include "core/level/editor_state.h"
#include "core/level/rom_image.h"

#include <filesystem>
#include <functional>

namespace kelvarin {

// The ROM image operations the file commands call. The program uses the
// core's; a test can put in its own to make a file change between the check
// and the load or save, as another program might.
struct RomFileOperations {
    std::function<RomCheckResult(const std::filesystem::path&)> check;
    std::function<void(const std::filesystem::path&, LevelGrid&)> load;
    std::function<void(const std::filesystem::path&, const LevelGrid&)> save;
};

RomFileOperations CoreRomFileOperations();

} // namespace kelvarin
