#pragma once

#include "cli/command_io.h"

#include <string>
#include <vector>

#include <span>

namespace kelvarin::cli {

// Every command of the tool, the two actions of "tiled" included; Tiled is
// the last.
enum class CommandId { Check, Export, Import, Diff, Render, Patch, Apply, Header, TiledExport, TiledImport, Tiled };

using CommandFunction = int (*)(const std::vector<std::string>& arguments, CommandIo& io);

// One command as the tool's help and the command's own help show it.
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
    // What runs it, given the arguments from the last word of its name on.
    CommandFunction run;
};

// The commands in the order the tool's help lists them.
std::span<const CommandEntry> CommandTable();

const CommandEntry& CommandEntryOf(CommandId id);

} // namespace kelvarin::cli
