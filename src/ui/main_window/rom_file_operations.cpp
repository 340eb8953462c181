/*
 * Binds the three replaceable ROM image operations to the core's own check, load and save
 * functions, each through a small lambda.
 */
#include "ui/main_window/rom_file_operations.h"

namespace kelvarin {

RomFileOperations CoreRomFileOperations()
{
    return RomFileOperations{
        [](const std::filesystem::path& path) { return CheckRomImage(path); },
        [](const std::filesystem::path& path, LevelGrid& grid) { LoadLevels(path, grid); },
        [](const std::filesystem::path& path, const LevelGrid& grid) { SaveLevels(path, grid); },
    };
}

} // namespace kelvarin
