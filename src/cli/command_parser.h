#pragma once

#include "cli/command_io.h"
#include "cli/command_table.h"

#include <QCommandLineParser>
#include <QStringList>

#include <set>

namespace kelvarin::cli {

// The argument handling every command shares: its own --help, its options and
// positional arguments, and usage errors that name the command.
class CommandParser {
public:
    // The command's name and usage line come from its entry in the command
    // table; the description follows the usage line in its help.
    CommandParser(CommandId command, const QString& description);

    void AddOption(const QCommandLineOption& option);
    void AddPositional(const QString& name, const QString& description, const QString& syntax = {});

    // Parses the command's arguments; the first is the command's own name.
    // Gives false when it printed the help, and the command is done. Throws
    // UsageError for anything the parser cannot make sense of.
    bool Parse(const QStringList& arguments, CommandIo& io);

    // The positional arguments, at least `names.size()` of them (the names
    // say what is missing) and at most `most` (-1: no limit).
    QStringList Positionals(const QStringList& names, int most) const;

    bool IsSet(const QString& option) const { return parser_.isSet(option); }
    QString Value(const QString& option) const { return parser_.value(option); }
    QStringList Values(const QString& option) const { return parser_.values(option); }

    // Declares -o/--output FILE.
    void AddOutputOption(const QString& description);
    // The -o value: a usage error when it is required but missing, or empty,
    // or "-" (the standard output) for a command that writes binary files.
    QString Output(bool required, bool standardOutputAllowed = false) const;

    QString HelpText() const;
    [[noreturn]] void Fail(const QString& message) const;

private:
    const CommandEntry& command_;
    QCommandLineParser parser_;
};

// Why the parser refused the arguments, in the tool's words: the option as
// it was written, with its dashes.
QString ParseErrorMessage(const QCommandLineParser& parser, const QStringList& arguments);

// The ROM image a reading command takes as its first argument, either form,
// or "-" for the standard input.
void AddRomToReadPositional(CommandParser& parser);

// The level given to --level: a whole number 0 to 38, or a usage error.
int ParseLevelArgument(const CommandParser& parser, const QString& value);

// The levels chosen with --level (given any number of times), each once and
// in order; all of them when none is given.
std::set<int> ChosenLevels(const CommandParser& parser);

} // namespace kelvarin::cli
