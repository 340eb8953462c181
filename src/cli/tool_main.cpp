// kelvarin-cli on Linux: the editor's companion for the terminal and for
// scripts, in plain C++ so that it starts at once. It runs the commands that
// read and write bytes, and hands the others over to the programs that run
// them (command_table.h, program_handover.h).

#include "cli/commands/commands.h"
#include "cli/program_main.h"

int main(int argc, char* argv[])
{
    using namespace kelvarin::cli;
    UseMessageLocale();
    return RunProgram(argc, argv, {ToolCommands()});
}
