#pragma once

#include "cli/command_io.h"

#include <string>
#include <vector>

namespace kelvarin::cli {

// Each command takes its arguments (the first is the command's own name),
// writes to io and gives the exit status. A refused input or a usage error
// may also leave it as a Refusal or UsageError exception.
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

} // namespace kelvarin::cli
