#pragma once

#include <string>

namespace kelvarin {

// Starts the system-information tool once it is found. The About box uses
// one that starts programs for real; tests use one that only records.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts a command line as a program of its own, shown at normal size,
    // without waiting for it and keeping nothing of it. False when it could
    // not be started.
    virtual bool StartCommand(const std::string& commandLine) = 0;
};

} // namespace kelvarin
