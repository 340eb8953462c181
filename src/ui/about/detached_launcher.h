#pragma once

#include "core/system_info/program_launcher.h"

namespace kelvarin {

// Starts programs for real. On Windows the command line goes to the system
// whole, as any Windows program's command would; elsewhere it is split with
// SplitShellWords and the program started directly, with no shell between.
// Either way the program runs on its own: it is not waited for, and nothing
// of it is kept.
class DetachedLauncher final : public ProgramLauncher {
public:
    bool StartCommand(const std::string& commandLine) override;
};

} // namespace kelvarin
