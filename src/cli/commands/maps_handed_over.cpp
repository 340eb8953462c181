// tiled import where the program does not read Tiled's maps: it hands over to
// kelvarin-cli-maps (see program_handover.h).

#include "cli/commands/commands.h"
#include "cli/program_handover.h"

namespace kelvarin::cli {

int RunTiledImport(const std::vector<std::string>&, CommandIo& io) { HandOver(HelperProgram::Maps, io); }

} // namespace kelvarin::cli
