#pragma once

#include <string>

namespace kelvarin {

// What starting the system-information tool needs from the platform. The
// About box uses a real one; tests use one that only records.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // True when a file (not a directory) exists at path.
    virtual bool FileExists(const std::string& path) = 0;

    // Starts a command line as a program of its own, shown at normal size,
    // without waiting for it and keeping nothing of it. False when it could
    // not be started.
    virtual bool StartCommand(const std::string& commandLine) = 0;
};

} // namespace kelvarin
