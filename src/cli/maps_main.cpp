// kelvarin-cli-maps, on Linux: kelvarin-cli with the command that reads
// Tiled's maps, on QtCore (command_table.h, program_handover.h).

#include "cli/commands/commands.h"
#include "cli/program_main.h"

int main(int argc, char* argv[])
{
    using namespace kelvarin::cli;
    UseMessageLocale();
    return RunProgram(argc, argv, {ToolCommands(), MapsCommands()});
}
