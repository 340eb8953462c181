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

namespace kelvarin::cli {

// The helper programs' file names.
inline constexpr char kMapsProgramName[] = "kelvarin-cli-maps";
inline constexpr char kPictureProgramName[] = "kelvarin-cli-pictures";

// The environment variable in which kelvarin-cli tells a helper program the
// folder it was started from, so that the default picture directory is
// found beside kelvarin-cli's bin folder whichever program draws.
inline constexpr char kToolDirVariable[] = "KELVARIN_CLI_DIR";

// main keeps the arguments as given, for the helper programs.
void KeepProgramArguments(int argc, char* argv[]);

// Replaces this process with the helper program that runs the commands of
// `program` (Maps or Pictures), given the arguments that this one was given;
// it is found beside the running program (the build folder) or in the
// libexec folder beside its bin folder (installed). Does not return: when
// that cannot be done, throws Refusal naming the program and why.
[[noreturn]] void HandOver(CommandProgram program, CommandIo& io);

} // namespace kelvarin::cli
