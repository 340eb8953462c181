#pragma once

#include "cli/command_io.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace kelvarin::cli {

// Every command of the tool, the two actions of "tiled" included; Tiled is
// the last.
enum class CommandId { Check, Export, Import, Diff, Render, Patch, Apply, Header, TiledExport, TiledImport, Tiled };

// The programs that run the commands. kelvarin-cli is plain C++ and starts at
// once; on Linux the commands that need Qt run in programs of their own, to
// which kelvarin-cli hands them over (program_handover.h). Elsewhere
// kelvarin-cli is one program that holds every command.
enum class CommandProgram {
    Tool,     // kelvarin-cli itself: the commands that read and write bytes
    Maps,     // kelvarin-cli-maps, on QtCore: the command that reads Tiled's maps
    Pictures, // kelvarin-cli-pictures, on QtGui: the commands that draw
};

// One command as the tool's help and the command's own help show it, and the
// program that runs it.
struct CommandEntry {
    CommandId id;
    // The command as usage errors name it, and as the command line names it
    // in as many words: "export", "tiled export".
    const char* name;
    // Its usage after the program's name, the command's name first: the one
    // text both helps show, e.g. "export ROM [--level N]... [-o FILE]".
    const char* synopsis;
    // Its line in the tool's help; none for "tiled", whose two actions stand
    // there in its place.
    const char* summary;
    // Where it runs.
    CommandProgram program;
};

// The commands in CommandId order, which is also the order of the tool's help.
inline constexpr auto kCommandTable = std::to_array<CommandEntry>({
    {CommandId::Check, "check", "check ROM...", "tell whether files are ROM images of the game, and in which form",
     CommandProgram::Tool},
    {CommandId::Export, "export", "export ROM [--level N]... [-o FILE]", "write levels as plain text",
     CommandProgram::Tool},
    {CommandId::Import, "import", "import ROM TEXT", "write levels from text into the ROM image, in place",
     CommandProgram::Tool},
    {CommandId::Diff, "diff", "diff ROM_A ROM_B", "list the cells whose object numbers differ, and other bytes",
     CommandProgram::Tool},
    {CommandId::Render, "render", "render ROM --level N -o FILE.png [--pictures DIR] [--scale K]",
     "draw a level as a PNG picture", CommandProgram::Pictures},
    {CommandId::Patch, "patch", "patch ORIGINAL EDITED -o OUT.ips|OUT.bps [--exact] [--format F]",
     "make an IPS or BPS level patch", CommandProgram::Tool},
    {CommandId::Apply, "apply", "apply ORIGINAL PATCH -o OUT [--exact]", "apply an IPS or BPS patch to a new file",
     CommandProgram::Tool},
    {CommandId::Header, "header", "header add|strip ROM -o OUT",
     "add the copier header to a headerless image, or strip it", CommandProgram::Tool},
    {CommandId::TiledExport, "tiled export", "tiled export ROM [--level N]... -o DIR [--pictures DIR]",
     "write levels as maps for the Tiled map editor", CommandProgram::Pictures},
    {CommandId::TiledImport, "tiled import", "tiled import ROM DIR_OR_FILES...",
     "write the levels of Tiled maps into the ROM image, in place", CommandProgram::Maps},
    {CommandId::Tiled, "tiled", "tiled export|import ...", nullptr, CommandProgram::Tool},
});

// Every command once, in CommandId order.
consteval bool InIdOrder()
{
    if (kCommandTable.size() != static_cast<std::size_t>(CommandId::Tiled) + 1)
        return false;
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        if (kCommandTable[i].id != static_cast<CommandId>(i))
            return false;
    }
    return true;
}
static_assert(InIdOrder());

constexpr std::span<const CommandEntry> CommandTable() { return kCommandTable; }

constexpr const CommandEntry& CommandEntryOf(CommandId id) { return kCommandTable[static_cast<std::size_t>(id)]; }

// Each command takes its arguments (from the last word of its name on: the
// first is "export" for "tiled export"), writes to io and gives the exit
// status. A refused input or a usage error may also leave it as a Refusal or
// UsageError exception.
using CommandFunction = int (*)(const std::vector<std::string>& arguments, CommandIo& io);

// The function that runs a command.
struct CommandRunner {
    CommandId id;
    CommandFunction run;
};

// The commands the table gives to one program, with their functions. A
// program runs the commands of those it holds and hands the others over.
struct ProgramCommands {
    CommandProgram program;
    std::span<const CommandRunner> runners;
};

// Whether `runners` are exactly the commands the table gives to `program`,
// each once: how each program's commands are checked where they are listed.
consteval bool AreCommandsOf(std::span<const CommandRunner> runners, CommandProgram program)
{
    std::size_t given = 0;
    for (const CommandEntry& command : kCommandTable) {
        if (command.program != program)
            continue;
        ++given;
        std::size_t found = 0;
        for (const CommandRunner& runner : runners)
            found += runner.id == command.id ? 1 : 0;
        if (found != 1)
            return false;
    }
    return given == runners.size();
}

} // namespace kelvarin::cli
