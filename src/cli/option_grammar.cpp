/*
 * Reads a command line against options declared beforehand, and lays out the help from the same
 * declarations. An option is known by its index in options_, which also picks its list in values_
 * and is what found_ records. Parse sorts the words into options, values and positionals through
 * Register and TakeValue, and carries on after a fault; ErrorMessage, IsSet, Value and Values then
 * read what that run left. Options must be declared before Parse, since an undeclared name counts
 * as unknown.
 */
#include "cli/option_grammar.h"

#include "cli/messages.h"

#include <algorithm>

namespace kelvarin::cli {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One entry of the help: the names (or the argument's name) in a column of
// `nameWidth`, the description beside them, broken at blanks so that no
// line passes column 79; a line break in the description starts a line.
std::string WrapEntry(const std::string& names, std::size_t nameWidth, const std::string& description)
{
    std::size_t nameIndex = 0;
    // Hands out the names in slices of at most nameWidth characters, one per line; once they are
    // used up it gives an empty string, which `padded` turns into a blank column. nameWidth must
    // be at least 1, or the closing loop would never use up the names.
    const auto nextNameSection = [&] {
        std::string section = names.substr(std::min(nameIndex, names.size()), nameWidth);
        nameIndex += section.size();
        return section;
    };
    const auto padded = [&](std::string section) {
        if (section.size() < nameWidth)
            section.append(nameWidth - section.size(), ' ');
        return section;
    };

    std::string text;
    std::size_t lineStart = 0;
    long lastBreakable = -1;
    // The room for the description: 79 columns less two leading blanks, the name column and one
    // blank after it. A nameWidth of 20 leaves 79 - 23 = 56.
    const long max = 79 - static_cast<long>(2 + nameWidth + 1);
    long x = 0;
    const std::size_t length = description.size();
    for (std::size_t i = 0; i < length; ++i) {
        ++x;
        const char c = description[i];
        if (IsSpace(c))
            lastBreakable = static_cast<long>(i);

        long breakAt = -1;
        std::size_t nextLineStart = 0;
        // A line that is too long goes back to its last blank, which is dropped; with no blank to
        // go back to, it is cut behind the current character, in mid-word. The end of the text and
        // a line break also end the line.
        if (x > max && lastBreakable != -1) {
            breakAt = lastBreakable;
            nextLineStart = static_cast<std::size_t>(lastBreakable) + 1;
        } else if ((x > max - 1 && lastBreakable == -1) || i == length - 1) {
            breakAt = static_cast<long>(i) + 1;
            nextLineStart = i + 1;
        } else if (c == '\n') {
            breakAt = static_cast<long>(i);
            nextLineStart = i + 1;
        }

        if (breakAt != -1) {
            text += "  " + padded(nextNameSection()) + ' ';
            text += description.substr(lineStart, static_cast<std::size_t>(breakAt) - lineStart) + '\n';
            x = 0;
            lastBreakable = -1;
            lineStart = nextLineStart;
            if (lineStart < length && IsSpace(description[lineStart]))
                ++lineStart; // a line never starts with a blank
            i = lineStart;
        }
    }
    // Names with more slices than the description had lines still need the rest printed; with an
    // empty description, all of them are printed here.
    while (nameIndex < names.size())
        text += "  " + nextNameSection() + '\n';
    return text;
}

} // namespace

void OptionGrammar::AddOption(CommandOption option)
{
    options_.push_back(std::move(option));
    // Keeps values_ as long as options_, so that one index serves both. Parse empties these lists
    // but never removes them.
    values_.emplace_back();
}

void OptionGrammar::AddPositional(std::string name, std::string description, std::string syntax)
{
    // This copy must come before the move of name below.
    if (syntax.empty())
        syntax = name;
    positionalDefinitions_.push_back({std::move(name), std::move(description), std::move(syntax)});
}

int OptionGrammar::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const auto& names = options_[i].names;
        if (std::find(names.begin(), names.end(), name) != names.end())
            return static_cast<int>(i);
    }
    return -1;
}

// Notes the option before its value is looked at, so IsSet is true even for one whose value then
// proves missing.
bool OptionGrammar::Register(const std::string& name)
{
    const int option = Find(name);
    if (option < 0) {
        unknown_.push_back(name);
        return false;
    }
    found_.push_back(option);
    return true;
}

// `next` is Parse's own loop index: moving it on keeps a word taken as a value from being read
// again. That word is taken whatever it looks like, so "-o --" gives o the value "--".
bool OptionGrammar::TakeValue(const std::string& name, const std::string& argument, std::size_t& next,
                              const std::vector<std::string>& arguments)
{
    const int option = Find(name);
    // Register has already recorded the unknown name; there is no second fault to report.
    if (option < 0)
        return true;
    const std::size_t assign = argument.find('=');
    if (TakesValue(option)) {
        if (assign == std::string::npos) {
            ++next;
            if (next == arguments.size()) {
                valueFault_ = Message(MessageId::MissingValue, {argument});
                return false;
            }
            values_[static_cast<std::size_t>(option)].push_back(arguments[next]);
        } else {
            // Only the first "=" divides: "--name=a=b" stores "a=b", and "--name=" stores an empty
            // value.
            values_[static_cast<std::size_t>(option)].push_back(argument.substr(assign + 1));
        }
    } else if (assign != std::string::npos) {
        valueFault_ = Message(MessageId::UnexpectedValue, {argument.substr(0, assign)});
        return false;
    }
    return true;
}

bool OptionGrammar::Parse(const std::vector<std::string>& arguments)
{
    arguments_ = arguments;
    found_.clear();
    for (auto& values : values_)
        values.clear();
    positionals_.clear();
    unknown_.clear();
    valueFault_.clear();

    bool error = false;
    bool forcePositional = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (forcePositional) {
            positionals_.push_back(argument);
        } else if (argument.starts_with("--")) {
            if (argument.size() > 2) {
                const std::size_t assign = argument.find('=');
                // For "--out=f" assign is 5, so three characters from position 2 give "out";
                // without "=", npos takes the whole rest.
                const std::string name = argument.substr(2, assign == std::string::npos ? assign : assign - 2);
                // An unknown option never takes the next word, as nothing tells whether it wants a
                // value: in "--foo bar", bar becomes a positional.
                if (!Register(name) || !TakeValue(name, argument, i, arguments))
                    error = true;
            } else {
                forcePositional = true;
            }
        } else if (argument.starts_with('-')) {
            if (argument.size() == 1) { // "-": the standard input or output
                positionals_.push_back(argument);
                continue;
            }
            // Bundled letters; the first that takes a value takes the rest
            // of the word (after an optional "="), or else the next argument.
            std::string name;
            bool valueFound = false;
            for (std::size_t at = 1; at < argument.size(); ++at) {
                name = argument.substr(at, 1);
                if (!Register(name)) {
                    error = true;
                    continue;
                }
                const int option = Find(name);
                // With a flag a and an option o that takes a value, "-aofile" and "-ao=file" both
                // store "file". In "-ao" nothing follows o, so valueFound stays false and
                // TakeValue below fetches the next word.
                if (TakesValue(option)) {
                    if (at + 1 < argument.size()) {
                        if (argument[at + 1] == '=')
                            ++at;
                        values_[static_cast<std::size_t>(option)].push_back(argument.substr(at + 1));
                        valueFound = true;
                    }
                    break;
                }
                // Stops with the flag still in `name`, so that TakeValue finds the "=" and refuses
                // the value: "-a=5" is reported as "-a".
                if (at + 1 < argument.size() && argument[at + 1] == '=')
                    break;
            }
            if (!valueFound && !TakeValue(name, argument, i, arguments))
                error = true;
        } else {
            positionals_.push_back(argument);
            if (optionsEndAtFirstArgument_)
                forcePositional = true;
        }
        if (i >= arguments.size())
            break;
    }
    return !error;
}

// Unknown options go before value faults, whichever came first on the line. After a Parse without
// faults the text is empty.
std::string OptionGrammar::ErrorMessage() const
{
    if (!unknown_.empty()) {
        const std::string& name = unknown_.front();
        // The option as the user wrote it, up to any "=value".
        for (std::size_t i = 1; i < arguments_.size(); ++i) {
            const std::string& argument = arguments_[i];
            if (argument == "--")
                break;
            const std::string written = argument.substr(0, argument.find('='));
            // A word of dashes alone gives npos, on which substr would throw; min turns it into
            // the word's length.
            const std::size_t dashes = std::min(written.find_first_not_of('-'), written.size());
            if (dashes > 0 && written.substr(dashes) == name)
                return Message(MessageId::UnknownOption, {written});
        }
        // Reached for a letter in a bundle: with x unknown, "-xa" without its dash is "xa", not
        // "x", so the message is built from the name as "-x".
        return Message(MessageId::UnknownOption, {(name.size() == 1 ? "-" : "--") + name});
    }
    return valueFault_;
}

// A default value does not make an option set; only Register does.
bool OptionGrammar::IsSet(std::string_view name) const
{
    const int option = Find(name);
    return option >= 0 && std::find(found_.begin(), found_.end(), option) != found_.end();
}

std::string OptionGrammar::Value(std::string_view name) const
{
    const std::vector<std::string> values = Values(name);
    return values.empty() ? std::string() : values.back();
}

std::vector<std::string> OptionGrammar::Values(std::string_view name) const
{
    const int option = Find(name);
    if (option < 0)
        return {};
    const std::vector<std::string>& values = values_[static_cast<std::size_t>(option)];
    const std::string& defaultValue = options_[static_cast<std::size_t>(option)].defaultValue;
    // An empty value given as "--name=" makes a list of one empty string, so it still overrides
    // the default.
    if (values.empty() && !defaultValue.empty())
        return {defaultValue};
    return values;
}

std::string OptionGrammar::HelpText(const std::string& usage, const std::string& description) const
{
    std::string text = "Usage: " + usage + '\n';
    if (!description.empty())
        text += description + '\n';
    text += '\n';
    if (!options_.empty())
        text += "Options:\n";
    std::vector<std::string> optionNames;
    std::size_t longest = 0;
    for (const CommandOption& option : options_) {
        std::string names;
        for (const std::string& name : option.names)
            names += (name.size() == 1 ? "-" : "--") + name + ", ";
        // Drops the last ", ". Without names there is none, and size() - 2 could wrap round to a
        // huge length.
        if (!option.names.empty())
            names.resize(names.size() - 2);
        if (!option.valueName.empty())
            names += " <" + option.valueName + '>';
        longest = std::max(longest, names.size());
        optionNames.push_back(std::move(names));
    }
    // For "-o, --output <FILE>", 19 characters, the column is 20 wide. The cap of 50 leaves
    // descriptions 26 columns; longer names are sliced by WrapEntry.
    const std::size_t nameWidth = std::min<std::size_t>(50, longest + 1);
    for (std::size_t i = 0; i < options_.size(); ++i)
        text += WrapEntry(optionNames[i], nameWidth, options_[i].description);
    if (!positionalDefinitions_.empty()) {
        if (!options_.empty())
            text += '\n';
        text += "Arguments:\n";
        for (const Positional& positional : positionalDefinitions_)
            text += WrapEntry(positional.name, nameWidth, positional.description);
    }
    return text;
}

} // namespace kelvarin::cli
