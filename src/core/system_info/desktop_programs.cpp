// The system-information tool on a system without the Windows registry: the
// desktop's own program, found on PATH.

#include "core/system_info/sys_info.h"

#include "core/system_info/shell_words.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kelvarin {
namespace {

struct SystemInfoProgram {
    std::string_view program;
    std::string_view arguments;
};

// A desktop's own program, tried first under that desktop.
struct DesktopProgram {
    std::initializer_list<std::string_view> desktops;
    SystemInfoProgram program;
};

const DesktopProgram kDesktopPrograms[] = {
    {{"KDE"}, {"kinfocenter", ""}},
    {{"GNOME", "Unity"}, {"gnome-control-center", "info-overview"}},
    {{"X-Cinnamon", "Cinnamon"}, {"cinnamon-settings", "info"}},
    {{"XFCE"}, {"xfce4-about", ""}},
};

// Programs that work under any desktop, or none.
const SystemInfoProgram kAnyDesktopPrograms[] = {
    {"hardinfo2", ""},
    {"hardinfo", ""},
    {"kinfocenter", ""},
};

std::vector<std::string_view> SplitList(std::string_view list, char separator)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(separator, start);
        items.push_back(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return items;
        start = end + 1;
    }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool RunningUnder(std::string_view currentDesktop, const DesktopProgram& entry)
{
    for (const std::string_view running : SplitList(currentDesktop, ':')) {
        for (const std::string_view desktop : entry.desktops) {
            if (SameNameIgnoringCase(running, desktop))
                return true;
        }
    }
    return false;
}

// A regular file (after links) with an execute permission bit set.
bool IsExecutableFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status))
        return false;
    const fs::perms executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & executable) != fs::perms::none;
}

// The first directory of the search path that holds the program.
std::optional<std::string> CommandFor(const SystemInfoProgram& entry, std::string_view searchPath)
{
    for (const std::string_view directory : SplitList(searchPath, ':')) {
        // An empty or relative entry would run whatever the working directory holds.
        const std::filesystem::path folder(directory);
        if (directory.empty() || !folder.is_absolute())
            continue;
        const std::filesystem::path file = folder / entry.program;
        if (!IsExecutableFile(file))
            continue;
        std::string command = QuoteShellWord(file.string());
        if (!entry.arguments.empty()) {
            command += ' ';
            command += entry.arguments;
        }
        return command;
    }
    return std::nullopt;
}

// The command of the first program found, taking the programs in their order.
std::optional<std::string> SearchPath(std::string_view searchPath, std::string_view currentDesktop)
{
    for (const DesktopProgram& entry : kDesktopPrograms) {
        if (!RunningUnder(currentDesktop, entry))
            continue;
        if (auto command = CommandFor(entry.program, searchPath))
            return command;
    }
    for (const SystemInfoProgram& entry : kAnyDesktopPrograms) {
        if (auto command = CommandFor(entry, searchPath))
            return command;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindSystemInfoCommand()
{
    const char* searchPath = std::getenv("PATH");
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return SearchPath(searchPath ? searchPath : "", desktop ? desktop : "");
}

} // namespace kelvarin
