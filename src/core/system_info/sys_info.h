#pragma once

#include "core/system_info/program_launcher.h"
#include "core/system_info/registry.h"

#include <optional>
#include <string>

namespace kelvarin {

// Where Windows keeps the system-information tool, both under
// HKEY_LOCAL_MACHINE. First: a value holding the whole command that starts
// the tool.
inline constexpr const char* kSysInfoCommandKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoCommandValue = "PATH";
// Second: a value holding the directory of the tool's program file.
inline constexpr const char* kSysInfoDirectoryKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoDirectoryValue = "MSINFO";
inline constexpr const char* kSysInfoProgramFile = "\\MSINFO32.EXE";

// What the About box says when no tool could be started.
inline constexpr const char* kSysInfoUnavailableText = "System information is unavailable at this time.";
inline constexpr const char* kSysInfoUnavailableTitle = "Error!";

// The command line that starts the system's information tool, or nothing
// when there is none. On Windows it comes from the registry
// (FindSystemInfoCommandInRegistry); elsewhere it names the desktop's own
// system-information program found on PATH:
//  1. the current desktop's own, by XDG_CURRENT_DESKTOP: kinfocenter (KDE),
//     "gnome-control-center info-overview" (GNOME, Unity), "cinnamon-settings
//     info" (Cinnamon), xfce4-about (XFCE); the last three only under their
//     own desktop, since they refuse to run or show little elsewhere;
//  2. then, under any desktop: hardinfo2, hardinfo, kinfocenter.
// Only absolute folders of PATH are searched, in order; a program is a
// regular file (after links) with an execute permission bit, named in the
// command by its full path, quoted for SplitShellWords. May throw
// RegistryValueError.
std::optional<std::string> FindSystemInfoCommand();

// The registry's answer, in this order: the first value's text, started as
// read (nothing tests that it names a file); else, when the second value is
// read, that text followed by "\MSINFO32.EXE" if a file (not a directory)
// exists there, as a command line for that file; else nothing. A value
// without its zero byte throws RegistryValueError and ends the search.
std::optional<std::string> FindSystemInfoCommandInRegistry(Registry& registry);

// Finds the system-information tool and starts it. Gives true when a program
// was started; false when the caller must say that system information is
// unavailable. Every failure inside the lookups or the start ends in false:
// nothing is thrown.
bool StartSysInfo(ProgramLauncher& launcher) noexcept;

} // namespace kelvarin
