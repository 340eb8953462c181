#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// Splits a command line into a program and its arguments the way a POSIX
// shell splits words, without running a shell: blanks (space, tab, newline)
// separate words; 'single quotes' keep everything inside; "double quotes"
// keep everything but let a backslash escape $ ` " \ and newline; outside
// quotes a backslash keeps the next character and backslash-newline joins
// lines. Nothing is expanded: $, *, ?, ~, ;, | and the rest are taken as they
// are. Gives nothing for an unterminated quote or a trailing backslash, and
// an empty list for a blank line.
std::optional<std::vector<std::string>> SplitShellWords(std::string_view commandLine);

// One word quoted so that SplitShellWords gives it back unchanged.
std::string QuoteShellWord(std::string_view word);

// The command line that starts the program file at path with no arguments,
// quoted for the platform's own command-line rules: a Windows command line
// puts the path in double quotes, elsewhere QuoteShellWord.
std::string CommandLineForFile(const std::string& path);

} // namespace kelvarin
