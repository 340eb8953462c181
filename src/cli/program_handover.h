#pragma once

// On Linux kelvarin-cli itself is plain C++ and starts at once; the commands
// that need Qt run in programs of their own, which kelvarin-cli starts in its
// own place with the same arguments and standard streams:
// - kelvarin-cli-maps (QtCore) reads Tiled's maps for "tiled import";
// - kelvarin-cli-pictures (QtGui) draws for "render" and "tiled export".
// Each is built from the same sources as kelvarin-cli and holds every
// command that it can run, so that a command line means the same whichever
// program runs it. On Windows kelvarin-cli is one program with every command.

#include "cli/command_io.h"

namespace kelvarin::cli {

enum class HelperProgram { Maps, Pictures };

// The helper programs' file names.
inline constexpr char kMapsProgramName[] = "kelvarin-cli-maps";
inline constexpr char kPictureProgramName[] = "kelvarin-cli-pictures";

// The environment variable in which kelvarin-cli tells a helper program the
// folder it was started from, so that the default picture directory is
// found beside kelvarin-cli's bin folder whichever program draws.
inline constexpr char kToolDirVariable[] = "KELVARIN_CLI_DIR";

// main keeps the arguments as given, for the helper programs.
void KeepProgramArguments(int argc, char* argv[]);

// Replaces this process with the helper program, given the arguments that
// this one was given; it is found beside the running program (the build
// folder) or in the libexec folder beside its bin folder (installed). Does
// not return: when that cannot be done, throws Refusal naming the program
// and why.
[[noreturn]] void HandOver(HelperProgram helper, CommandIo& io);

} // namespace kelvarin::cli
