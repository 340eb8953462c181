#include "core/system_info/sys_info.h"

#include "core/system_info/key_value.h"
#include "core/system_info/shell_words.h"

#include <filesystem>
#include <system_error>

namespace kelvarin {
namespace {

// The path is the registry's text, in the system's own encoding.
bool FileExists(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(path), error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

} // namespace

std::optional<std::string> FindSystemInfoCommandInRegistry(Registry& registry)
{
    // The first value is the whole command, started as read.
    std::string text;
    if (GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, kSysInfoCommandValue, text))
        return text;

    // The second is a directory that must hold the tool's program file.
    if (!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoDirectoryKey, kSysInfoDirectoryValue, text))
        return std::nullopt;
    const std::string program = text + kSysInfoProgramFile;
    if (!FileExists(program))
        return std::nullopt;
    return CommandLineForFile(program);
}

bool StartSysInfo(ProgramLauncher& launcher) noexcept
{
    try {
        const std::optional<std::string> command = FindSystemInfoCommand();
        return command && launcher.StartCommand(*command);
    } catch (...) {
        // A value without its zero byte, a failed search or start: all end
        // the same way, in the caller's one message.
        return false;
    }
}

} // namespace kelvarin
