// The command that the maps program runs, on QtCore: reading Tiled's maps.

#include "cli/commands/commands.h"

namespace kelvarin::cli {
namespace {

constexpr CommandRunner kRunners[] = {
    {CommandId::TiledImport, RunTiledImport},
};
static_assert(AreCommandsOf(kRunners, CommandProgram::Maps));

} // namespace

ProgramCommands MapsCommands() { return {CommandProgram::Maps, kRunners}; }

} // namespace kelvarin::cli
