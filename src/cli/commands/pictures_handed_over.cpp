// render and tiled export where the program does not draw: both hand over to
// kelvarin-cli-pictures (see program_handover.h).

#include "cli/commands/commands.h"
#include "cli/program_handover.h"

namespace kelvarin::cli {

int RunRender(const std::vector<std::string>&, CommandIo& io) { HandOver(HelperProgram::Pictures, io); }

int RunTiledExport(const std::vector<std::string>&, CommandIo& io) { HandOver(HelperProgram::Pictures, io); }

} // namespace kelvarin::cli
