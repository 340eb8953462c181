#pragma once

#include "core/registry/program_launcher.h"
#include "core/registry/registry.h"

namespace kelvarin {

// Where the system-information tool is found, both under HKEY_LOCAL_MACHINE.
// First: a value holding the whole command that starts the tool.
inline constexpr const char* kSysInfoCommandKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoCommandValue = "PATH";
// Second: a value holding the directory of the tool's program file.
inline constexpr const char* kSysInfoDirectoryKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoDirectoryValue = "MSINFO";
inline constexpr const char* kSysInfoProgramFile = "\\MSINFO32.EXE";

// What the About box says when no tool could be started.
inline constexpr const char* kSysInfoUnavailableText = "System information is unavailable at this time.";
inline constexpr const char* kSysInfoUnavailableTitle = "Error!";

// Finds the system-information tool through the two registry lookups and
// starts it. Gives true when a program was started; false when the caller
// must say that system information is unavailable. Every failure inside the
// lookups, the file test or the start ends in false: nothing is thrown.
bool StartSysInfo(Registry& registry, ProgramLauncher& launcher) noexcept;

} // namespace kelvarin
