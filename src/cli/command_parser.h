#pragma once

#include "cli/command_io.h"
#include "cli/command_table.h"
#include "cli/option_grammar.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::cli {

// The argument handling every command shares: its own --help, its options and
// positional arguments, and usage errors that name the command.
class CommandParser {
public:
    // The command's name and usage line come from its entry in the command
    // table; the description follows the usage line in its help.
    CommandParser(CommandId command, std::string description);

    void AddOption(CommandOption option) { grammar_.AddOption(std::move(option)); }
    void AddPositional(std::string name, std::string description, std::string syntax = {})
    {
        grammar_.AddPositional(std::move(name), std::move(description), std::move(syntax));
    }

    // Parses the command's arguments; the first is the command's own name.
    // Gives false when it printed the help, and the command is done. Throws
    // UsageError for anything it cannot make sense of.
    bool Parse(const std::vector<std::string>& arguments, CommandIo& io);

    // The positional arguments, at least `names.size()` of them (the names
    // say what is missing) and at most `most` (-1: no limit).
    std::vector<std::string> Positionals(const std::vector<std::string>& names, int most) const;

    bool IsSet(std::string_view option) const { return grammar_.IsSet(option); }
    std::string Value(std::string_view option) const { return grammar_.Value(option); }
    std::vector<std::string> Values(std::string_view option) const { return grammar_.Values(option); }

    // Declares -o/--output FILE.
    void AddOutputOption(std::string description);
    // The -o value: a usage error when it is required but missing, or empty,
    // or "-" (the standard output) for a command that writes binary files.
    std::string Output(bool required, bool standardOutputAllowed = false) const;

    std::string HelpText() const;
    [[noreturn]] void Fail(const std::string& message) const;

private:
    const CommandEntry& command_;
    std::string description_;
    OptionGrammar grammar_;
};

// The ROM image a reading command takes as its first argument, either form,
// or "-" for the standard input.
void AddRomToReadPositional(CommandParser& parser);

// A whole number as the options take it: blanks around it, a sign, decimal
// digits; nothing when it is anything else or does not fit an int.
std::optional<int> WholeNumberArgument(std::string_view text);

// The text with A to Z in lower case: how file name endings and option
// values are compared, whatever case they are written in.
std::string AsciiLowerCase(std::string_view text);

// The level given to --level: a whole number 0 to 38, or a usage error.
int ParseLevelArgument(const CommandParser& parser, const std::string& value);

// The levels chosen with --level (given any number of times), each once and
// in order; all of them when none is given.
std::set<int> ChosenLevels(const CommandParser& parser);

} // namespace kelvarin::cli
