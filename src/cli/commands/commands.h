#pragma once

#include "cli/command_io.h"
#include "cli/command_table.h"

#include <string>
#include <vector>

namespace kelvarin::cli {

// The commands, each a CommandFunction (command_table.h).
int RunCheck(const std::vector<std::string>& arguments, CommandIo& io);
int RunExport(const std::vector<std::string>& arguments, CommandIo& io);
int RunImport(const std::vector<std::string>& arguments, CommandIo& io);
int RunDiff(const std::vector<std::string>& arguments, CommandIo& io);
int RunRender(const std::vector<std::string>& arguments, CommandIo& io);
int RunPatch(const std::vector<std::string>& arguments, CommandIo& io);
int RunApply(const std::vector<std::string>& arguments, CommandIo& io);
int RunHeader(const std::vector<std::string>& arguments, CommandIo& io);
int RunTiled(const std::vector<std::string>& arguments, CommandIo& io);
// "tiled export" and "tiled import"; the first argument is the action.
int RunTiledExport(const std::vector<std::string>& arguments, CommandIo& io);
int RunTiledImport(const std::vector<std::string>& arguments, CommandIo& io);

// The commands of each program, each defined in the library of that
// program's own code: ToolCommands() with the commands in plain C++,
// MapsCommands() in the one on QtCore, PicturesCommands() in the one on QtGui.
ProgramCommands ToolCommands();
ProgramCommands MapsCommands();
ProgramCommands PicturesCommands();

} // namespace kelvarin::cli
