#pragma once

// On Linux kelvarin-cli itself is plain C++ and starts at once; the commands
// that need Qt run in programs of their own (the command table says which
// runs which), and kelvarin-cli starts them in its own place with the same
// arguments and standard streams. Each is built from the same sources as
// kelvarin-cli and holds the commands of the programs below it as well, so
// that a command line means the same whichever program reads it. On Windows
// kelvarin-cli is one program with every command and hands nothing over.

#include "cli/command_io.h"
#include "cli/command_table.h"

#include <string>

namespace kelvarin::cli {

// The helper programs' file names.
inline constexpr char kMapsProgramName[] = "kelvarin-cli-maps";
inline constexpr char kPictureProgramName[] = "kelvarin-cli-pictures";

// main keeps the arguments as given, for the helper programs.
void KeepProgramArguments(int argc, char* argv[]);

// Replaces this process with the helper program that runs the commands of
// `program` (Maps or Pictures), given the arguments that this one was given;
// it is found beside the running program (the build folder) or in the
// libexec folder beside its bin folder (installed). Does not return: when
// that cannot be done, throws Refusal naming the program and why.
[[noreturn]] void HandOver(CommandProgram program, CommandIo& io);

// In a helper program that kelvarin-cli handed a command over to: the folder
// kelvarin-cli was started from, as the system names it, so that what is
// found beside kelvarin-cli's bin folder (the default picture directory) is
// found whichever program runs the command. Empty in the program the user
// started.
std::string HandedOverFrom();

} // namespace kelvarin::cli
