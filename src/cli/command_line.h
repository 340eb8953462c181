#pragma once

#include "cli/command_io.h"

#include <string>
#include <vector>

namespace kelvarin::cli {

// Runs the tool on its arguments (the first is the program itself) and gives
// the exit status: 0 success, 1 an input refused, 2 a usage error. Refusals and
// usage errors are reported here, one line each on the error stream.
int RunCommandLine(const std::vector<std::string>& arguments, CommandIo& io);

} // namespace kelvarin::cli
