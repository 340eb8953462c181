#pragma once

// Changes a ROM image at a moment when another program could: after LoadLevels
// or SaveLevels has opened it (after the caller's check), or after it has
// tested the file's length and before it reads or writes the level block.

#include "core/level/rom_image.h"

#include <filesystem>
#include <functional>

namespace kelvarin::testing {

class RomImageRace {
public:
    using Moment = RomImageSteps::Moment;
    using Change = std::function<void(const std::filesystem::path&)>;

    // The change runs at that moment of every load and save while the race
    // lives. One race at a time.
    RomImageRace(Moment moment, Change change);
    ~RomImageRace();
    RomImageRace(const RomImageRace&) = delete;
    RomImageRace& operator=(const RomImageRace&) = delete;

    // How often the change has run.
    int runs() const { return runs_; }

private:
    static void Run(Moment moment, const std::filesystem::path& path);

    Moment moment_;
    Change change_;
    int runs_ = 0;
};

} // namespace kelvarin::testing
