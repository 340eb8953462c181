/*
 * Turns one command's arguments into checked values and reports misuse as a UsageError that
 * carries the command's name. A command constructs a CommandParser, declares its options and
 * positional arguments, calls Parse, and only then asks for values, because the grammar member
 * holds both the declarations and what was parsed. The free functions at the end convert option
 * texts and refuse bad levels through the same parser's Fail.
 */
#include "cli/command_parser.h"

#include "cli/messages.h"
#include "core/level/level_grid.h"

#include <charconv>
#include <limits>

namespace kelvarin::cli {

// The entry is kept as a reference into the command table, whose static storage outlives the
// parser. Declaring help here is what lets Parse ask for it in every command.
CommandParser::CommandParser(CommandId command, std::string description)
    : command_(CommandEntryOf(command)), description_(std::move(description))
{
    grammar_.AddOption({{"h", "help", "?"}, "Show this help.", {}, {}});
}

bool CommandParser::Parse(const std::vector<std::string>& arguments, CommandIo& io)
{
    // A grammar error wins over --help: Fail throws before the help option is looked at.
    if (!grammar_.Parse(arguments))
        Fail(grammar_.ErrorMessage());
    // Help ends the command before Positionals runs, so asking for it needs no ROM argument.
    if (grammar_.IsSet("help")) {
        io.out << HelpText();
        return false;
    }
    return true;
}

std::vector<std::string> CommandParser::Positionals(const std::vector<std::string>& names, int most) const
{
    const std::vector<std::string>& given = grammar_.Positionals();
    // The count given is also the index of the first missing name: with ORIGINAL and PATCH wanted
    // and one argument given, names[1] reports PATCH.
    if (given.size() < names.size())
        Fail(Message(MessageId::MissingArgument, {names[given.size()]}));
    // With `most` 2 and three arguments, given[2] is the first one too many.
    if (most >= 0 && given.size() > static_cast<std::size_t>(most))
        Fail(Message(MessageId::UnexpectedArgument, {given[static_cast<std::size_t>(most)]}));
    return given;
}

void CommandParser::AddOutputOption(std::string description)
{
    grammar_.AddOption({{"o", "output"}, std::move(description), "FILE", {}});
}

std::string CommandParser::Output(bool required, bool standardOutputAllowed) const
{
    const std::string output = grammar_.Value("output");
    // An optional -o that was left out passes; one given with an empty value is refused even where
    // -o is optional.
    if ((required || grammar_.IsSet("output")) && output.empty())
        Fail(Message(MessageId::MissingOption, {"-o FILE"}));
    if (output == "-" && !standardOutputAllowed)
        Fail(Message(MessageId::NoStandardOutput));
    return output;
}

std::string CommandParser::HelpText() const
{
    // The tool always calls itself by its name, however it was started.
    return grammar_.HelpText(std::string(kProgramName) + ' ' + command_.synopsis, description_);
}

void CommandParser::Fail(const std::string& message) const { throw UsageError(command_.name, message); }

void AddRomToReadPositional(CommandParser& parser)
{
    parser.AddPositional("ROM", "The ROM image to read, headered or headerless; - reads the standard input.");
}

std::optional<int> WholeNumberArgument(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit has to follow the one sign removed above. std::from_chars takes a minus itself, so
    // without this test "--5" would be read as 5.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    // Wider than int so that 2147483648 can be held until its sign is applied: with a minus it is
    // the smallest int, without one it is refused below.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Parsing stops at the first character that is no digit, so "12x" leaves `end` short of the
    // text's end. A number too large even for long long sets `error`.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

int ParseLevelArgument(const CommandParser& parser, const std::string& value)
{
    const std::optional<int> level = WholeNumberArgument(value);
    // Fail never returns, which is why the level can be dereferenced after this test.
    if (!level || *level < 0 || *level >= kLevelCount)
        parser.Fail(Message(MessageId::InvalidLevel, {value}));
    return *level;
}

std::set<int> ChosenLevels(const CommandParser& parser)
{
    // The set sorts and drops repeats: --level 7 --level 2 --level 7 gives 2, 7.
    std::set<int> chosen;
    for (const std::string& value : parser.Values("level"))
        chosen.insert(ParseLevelArgument(parser, value));
    // A bad value has already thrown, so an empty set means that no --level was given.
    if (chosen.empty()) {
        for (int level = 0; level < kLevelCount; ++level)
            chosen.insert(level);
    }
    return chosen;
}

} // namespace kelvarin::cli
