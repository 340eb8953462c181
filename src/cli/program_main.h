#pragma once

#include "cli/command_table.h"

#include <initializer_list>

namespace kelvarin::cli {

// The main of each of the tool's programs, once the program has started
// what it needs: runs the command line with the commands this program holds
// (`held`; the others are handed over, program_handover.h), and gives the
// exit status, a refusal when the standard output could not take it all.
int RunProgram(int argc, char* argv[], std::initializer_list<ProgramCommands> held);

#ifndef _WIN32
// The start of the programs without QtGui: the system's words for a file
// error in the user's language and its encoding. (The program that draws
// has Qt set the locale, and is the only one on Windows.)
void UseMessageLocale();
#endif

} // namespace kelvarin::cli
