// The commands that kelvarin-cli runs itself, in plain C++.

#include "cli/commands/commands.h"

namespace kelvarin::cli {
namespace {

constexpr CommandRunner kRunners[] = {
    {CommandId::Check, RunCheck},   {CommandId::Export, RunExport}, {CommandId::Import, RunImport},
    {CommandId::Diff, RunDiff},     {CommandId::Patch, RunPatch},   {CommandId::Apply, RunApply},
    {CommandId::Header, RunHeader}, {CommandId::Tiled, RunTiled},
};
static_assert(AreCommandsOf(kRunners, CommandProgram::Tool));

} // namespace

ProgramCommands ToolCommands() { return {CommandProgram::Tool, kRunners}; }

} // namespace kelvarin::cli
