#include "core/registry/sys_info.h"

#include "core/registry/key_value.h"
#include "core/registry/shell_words.h"

#include <string>

namespace kelvarin {
namespace {

bool FindAndStart(Registry& registry, ProgramLauncher& launcher)
{
    // The first value is the whole command, started as read.
    std::string command;
    if (GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, kSysInfoCommandValue, command))
        return launcher.StartCommand(command);

    // The second is a directory that must hold the tool's program file.
    if (!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoDirectoryKey, kSysInfoDirectoryValue, command))
        return false;
    const std::string program = command + kSysInfoProgramFile;
    if (!launcher.FileExists(program))
        return false;
    return launcher.StartCommand(CommandLineForFile(program));
}

} // namespace

bool StartSysInfo(Registry& registry, ProgramLauncher& launcher) noexcept
{
    try {
        return FindAndStart(registry, launcher);
    } catch (...) {
        // A value without its zero byte, a failed file test or start: all
        // end the same way, in the caller's one message.
        return false;
    }
}

} // namespace kelvarin
