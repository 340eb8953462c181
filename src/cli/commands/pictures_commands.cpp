// The commands that the pictures program runs, on QtGui: the ones that draw.

#include "cli/commands/commands.h"

namespace kelvarin::cli {
namespace {

constexpr CommandRunner kRunners[] = {
    {CommandId::Render, RunRender},
    {CommandId::TiledExport, RunTiledExport},
};
static_assert(AreCommandsOf(kRunners, CommandProgram::Pictures));

} // namespace

ProgramCommands PicturesCommands() { return {CommandProgram::Pictures, kRunners}; }

} // namespace kelvarin::cli
