#pragma once

// The grammar of the tool's command lines, the one POSIX and GNU tools
// share: "--name", "--name=VALUE" or "--name VALUE"; "-n", "-nVALUE",
// "-n=VALUE" or "-n VALUE"; flags bundled as "-ab"; "--" ends the options;
// "-" alone is an argument. Options may follow arguments unless told
// otherwise. The help it writes lists the options, then the arguments, each
// with its description wrapped to fit 79 columns.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::cli {

struct CommandOption {
    // One letter for a short name ("o"), more for a long one ("output").
    std::vector<std::string> names;
    std::string description;
    // What the option's value is called in the help ("FILE"); none for a flag.
    std::string valueName;
    // The value when the option is not given.
    std::string defaultValue;
};

class OptionGrammar {
public:
    void AddOption(CommandOption option);
    void AddPositional(std::string name, std::string description, std::string syntax);
    // The first argument that is not an option ends the options: the rest
    // are arguments, whatever they look like.
    void EndOptionsAtFirstArgument() { optionsEndAtFirstArgument_ = true; }

    // Reads the arguments after the first (the program or command itself).
    // Gives false when any is wrong; ErrorMessage then says which.
    bool Parse(const std::vector<std::string>& arguments);
    // The first fault in the tool's words: an unknown option as it was
    // written, with its dashes; an option missing its value; a flag given one.
    std::string ErrorMessage() const;

    bool IsSet(std::string_view name) const;
    // The last value given, or the default.
    std::string Value(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

    // "Usage: " + usage, the description, then the options and the arguments.
    std::string HelpText(const std::string& usage, const std::string& description) const;

private:
    // The option of that name, or -1.
    int Find(std::string_view name) const;
    bool TakesValue(int option) const { return !options_[static_cast<std::size_t>(option)].valueName.empty(); }
    bool Register(const std::string& name);
    bool TakeValue(const std::string& name, const std::string& argument, std::size_t& next,
                   const std::vector<std::string>& arguments);

    struct Positional {
        std::string name;
        std::string description;
        std::string syntax;
    };
    std::vector<CommandOption> options_;
    std::vector<Positional> positionalDefinitions_;
    bool optionsEndAtFirstArgument_ = false;

    std::vector<std::string> arguments_;
    std::vector<int> found_; // the options given, in order
    std::vector<std::vector<std::string>> values_; // the values given, one list per option
    std::vector<std::string> positionals_;
    std::vector<std::string> unknown_;
    std::string valueFault_; // the message of the last option that took no value, or lacked one
};

} // namespace kelvarin::cli
