#pragma once

// On Linux the commands that draw pictures (render and tiled export) run in a
// program of their own, kelvarin-cli-pictures, which kelvarin-cli starts in
// its own place with the same arguments: the tool that reads and writes bytes
// then starts without QtGui and the font, display and graphics libraries it
// brings. kelvarin-cli-pictures is the whole tool, every command included.

#include "cli/command_io.h"

#include <QString>

namespace kelvarin::cli {

// The picture program's file name.
inline constexpr char kPictureProgramName[] = "kelvarin-cli-pictures";

// The environment variable in which kelvarin-cli tells the picture program
// the folder it was started from, so that the default picture directory is
// found beside kelvarin-cli's bin folder whichever program draws.
inline constexpr char kToolDirVariable[] = "KELVARIN_CLI_DIR";

// main keeps the arguments as given, for the picture program.
void KeepProgramArguments(int argc, char* argv[]);

// Replaces this process with the picture program, given the arguments that
// this one was given. Returns only when that cannot be done, after throwing
// Refusal that names the program and why.
[[noreturn]] void RunPictureProgram(CommandIo& io);

// The folder of the kelvarin-cli that the user started: the folder given in
// kToolDirVariable when the picture program was started by kelvarin-cli,
// else the running program's own folder.
QString ToolDir();

} // namespace kelvarin::cli
