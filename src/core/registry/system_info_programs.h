#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

// Tells whether a file is a program that can be run.
using ProgramTest = std::function<bool(const std::filesystem::path&)>;

// A regular file (after links) with an execute permission bit set.
bool IsExecutableFile(const std::filesystem::path& path);

// The command line that starts the desktop's own system-information program,
// or nothing when none is installed. searchPath is a PATH-style list of
// directories joined with ':' (empty and relative entries are skipped);
// currentDesktop is an XDG_CURRENT_DESKTOP-style list such as "ubuntu:GNOME".
//
// The programs looked for, in this order:
//  1. the current desktop's own: kinfocenter (KDE), "gnome-control-center
//     info-overview" (GNOME, Unity), "cinnamon-settings info" (Cinnamon),
//     xfce4-about (XFCE); the last three only under their own desktop, since
//     they refuse to run or show little elsewhere;
//  2. then, under any desktop: hardinfo2, hardinfo, kinfocenter.
// The program is named by its full path, quoted for SplitShellWords.
std::optional<std::string> FindSystemInfoCommand(std::string_view searchPath, std::string_view currentDesktop,
                                                 const ProgramTest& isProgram = IsExecutableFile);

// The same, from this process's PATH and XDG_CURRENT_DESKTOP.
std::optional<std::string> FindSystemInfoCommandInEnvironment();

} // namespace kelvarin
