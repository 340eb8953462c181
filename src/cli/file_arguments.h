#pragma once

#include <filesystem>
#include <string>

namespace kelvarin::cli {

// Whether a file argument names the standard input or output.
inline bool IsStandardStream(const std::string& argument) { return argument == "-"; }

// A file named on the command line as the file functions take it. On Linux
// the argument is the name's bytes as the system gave them, whatever they
// are; on Windows it is UTF-8, made from the wide command line.
std::filesystem::path ArgumentPath(const std::string& argument);

// The inverse: a path as the commands keep file names.
std::string ArgumentOfPath(const std::filesystem::path& path);

} // namespace kelvarin::cli
