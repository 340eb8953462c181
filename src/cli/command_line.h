#pragma once

#include "cli/command_io.h"
#include "cli/command_table.h"

#include <span>
#include <string>
#include <vector>

namespace kelvarin::cli {

// Runs the tool on its arguments (the first is the program itself) and gives
// the exit status: 0 success, 1 an input refused, 2 a usage error. Refusals and
// usage errors are reported here, one line each on the error stream. `held`
// are the commands this program runs; the command table's others it hands
// over to the programs that run them (program_handover.h).
int RunCommandLine(const std::vector<std::string>& arguments, CommandIo& io, std::span<const ProgramCommands> held);

} // namespace kelvarin::cli
