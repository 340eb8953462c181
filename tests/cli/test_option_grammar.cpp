// The command-line grammar the tool's commands share: how words become
// options, values and arguments, what is refused and how the refusal names
// the word, and the help's layout.

#include "cli/option_grammar.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using kelvarin::cli::OptionGrammar;

namespace {

using Words = std::vector<std::string>;

// A grammar like a command's: a flag, two options with values (one with a
// default), and one argument.
OptionGrammar CommandGrammar()
{
    OptionGrammar grammar;
    // An option is given as its names, its description, the name of its value and its default. An
    // empty value name makes it a flag, which is why "--exact=yes" is refused further down.
    grammar.AddOption({{"h", "help", "?"}, "Show this help.", {}, {}});
    grammar.AddOption({{"x", "exact"}, "Exactly.", {}, {}});
    grammar.AddOption({{"o", "output"}, "The file to write.", "FILE", {}});
    grammar.AddOption({{"scale"}, "How large.", "K", "1"});
    // Declaring ROM does not make Parse count arguments: rows below are accepted with no argument
    // and with two.
    grammar.AddPositional("ROM", "The image.", {});
    return grammar;
}

// Parses words that must be accepted and returns the arguments. The options' values stay in the
// grammar, so it comes in by reference and the caller can ask it for them afterwards. A refusal
// ends the test case here and shows the grammar's own message.
Words Parsed(const Words& words, OptionGrammar& grammar)
{
    // The first word stands for the program name, as in argv. Parse skips it, so it never shows up
    // among the positionals.
    Words arguments{"command"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    REQUIRE_MESSAGE(grammar.Parse(arguments), grammar.ErrorMessage());
    return grammar.Positionals();
}

} // namespace

TEST_CASE("words become options, values and arguments")
{
    struct Row {
        const char* name;
        Words words;
        Words positionals;
        std::string output; // the -o value; "" when not given
        bool exact;
    };
    // The first = splits name from value, so "--output=b=c" gives "b=c". In "-xob" the flag x
    // takes nothing, so reading goes on to o, which takes the rest, "b". An option that still
    // needs a value takes the next word whatever it looks like, even "--exact".
    const Row rows[] = {
        {"long option, value in the next word", {"a.smc", "--output", "b"}, {"a.smc"}, "b", false},
        {"long option, value after =", {"--output=b=c", "a.smc"}, {"a.smc"}, "b=c", false},
        {"short option, value in the next word", {"-o", "b", "a.smc"}, {"a.smc"}, "b", false},
        {"short option, value joined", {"-ob", "a.smc"}, {"a.smc"}, "b", false},
        {"short option, value after =", {"-o=b", "a.smc"}, {"a.smc"}, "b", false},
        {"bundled flag and option", {"-xob", "a.smc"}, {"a.smc"}, "b", true},
        {"bundled flag, value in the next word", {"-xo", "b", "a.smc"}, {"a.smc"}, "b", true},
        {"a value may look like an option", {"-o", "--exact", "a.smc"}, {"a.smc"}, "--exact", false},
        {"- alone is an argument", {"-", "-o", "-"}, {"-"}, "-", false},
        {"-- ends the options", {"--", "-x", "--output=b"}, {"-x", "--output=b"}, "", false},
        {"options after arguments", {"a.smc", "b.smc", "-x"}, {"a.smc", "b.smc"}, "", true},
        {"an empty value is a value", {"--output=", "a.smc"}, {"a.smc"}, "", false},
        {"the last of repeated values counts", {"-o", "b", "--output", "c"}, {}, "c", false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        // Each row needs a fresh grammar, because what a parse sets stays in the object.
        OptionGrammar grammar = CommandGrammar();
        CHECK(Parsed(row.words, grammar) == row.positionals);
        CHECK(grammar.Value("output") == row.output);
        CHECK(grammar.Value("o") == row.output);
        CHECK(grammar.IsSet("exact") == row.exact);
        CHECK(grammar.IsSet("x") == row.exact);
    }
}

TEST_CASE("values of an option given several times, and the default")
{
    OptionGrammar grammar = CommandGrammar();
    Parsed({"--scale", "2", "-o", "b", "--scale=3"}, grammar);
    // Values keeps the order of the command line, and Value gives the last of them.
    CHECK(grammar.Values("scale") == Words{"2", "3"});
    CHECK(grammar.Value("scale") == "3");
    CHECK(grammar.Values("o") == Words{"b"});

    OptionGrammar unset = CommandGrammar();
    Parsed({"a.smc"}, unset);
    // A default answers Value and Values but does not count as set, so a caller can still tell
    // "--scale 1" from no option at all.
    CHECK_FALSE(unset.IsSet("scale"));
    CHECK(unset.Value("scale") == "1");
    CHECK(unset.Values("scale") == Words{"1"});
    // Without a default the list is empty, and asking for an undeclared name is answered with
    // false.
    CHECK(unset.Values("output").empty());
    CHECK_FALSE(unset.IsSet("help"));
    CHECK_FALSE(unset.IsSet("no-such-option"));
}

TEST_CASE("the first word that is not an option can end the options")
{
    OptionGrammar grammar;
    grammar.EndOptionsAtFirstArgument();
    grammar.AddOption({{"v", "version"}, {}, {}, {}});
    // "check" ends the options, so the two words after it come back as arguments, dashes included,
    // and the flag stays unset.
    CHECK(Parsed({"check", "--version", "-v"}, grammar) == Words{"check", "--version", "-v"});
    CHECK_FALSE(grammar.IsSet("version"));

    OptionGrammar before;
    before.EndOptionsAtFirstArgument();
    before.AddOption({{"v", "version"}, {}, {}, {}});
    // A lone "-" is an argument but does not end the options: "-v" after it is still read as a
    // flag.
    CHECK(Parsed({"-", "-v", "check"}, before) == Words{"-", "check"});
    CHECK(before.IsSet("version"));
}

TEST_CASE("refusals name the word as it was written")
{
    struct Row {
        Words words;
        std::string message;
    };
    // An unknown letter is named alone, '-q' for "-xq", while a missing value names the whole
    // word, '-xo'. "--o" is accepted and takes "b", so the refusal falls on "--=1", whose name
    // before the = is empty. In the last row the unknown option is reported although the flag with
    // a value stands before it.
    const Row rows[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"---output"}, "unknown option '---output'"},
        {{"-q"}, "unknown option '-q'"},
        {{"-xq"}, "unknown option '-q'"},
        {{"-quiet"}, "unknown option '-q'"},
        {{"--o", "b", "--=1"}, "unknown option '--'"},
        {{"--output"}, "missing value after '--output'"},
        {{"a.smc", "-o"}, "missing value after '-o'"},
        {{"-xo"}, "missing value after '-xo'"},
        {{"--exact=yes"}, "unexpected value after '--exact'"},
        {{"-x=yes"}, "unexpected value after '-x'"},
        {{"--help=1", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.message);
        OptionGrammar grammar = CommandGrammar();
        Words arguments{"command"};
        arguments.insert(arguments.end(), row.words.begin(), row.words.end());
        CHECK_FALSE(grammar.Parse(arguments));
        CHECK(grammar.ErrorMessage() == row.message);
    }
}

TEST_CASE("the help lists options and arguments in one column, wrapped at 79")
{
    OptionGrammar grammar = CommandGrammar();
    grammar.AddOption({{"pictures"},
                       "The directory of the tile pictures (COMMON3.bmp, A0.bmp, ...). Default: the installed "
                       "picture directory when it exists, else the working directory.",
                       "DIR",
                       {}});
    // The longest entry, "-o, --output <FILE>", has 19 characters; with two spaces on either side
    // the descriptions start after 23. The first line of the pictures text fills exactly 79
    // characters, and the wrapped lines are indented by the same 23. Names of one letter get one
    // dash, longer ones two.
    const std::string expected = "Usage: kelvarin-cli thing ROM\n"
                                 "Does a thing.\n"
                                 "\n"
                                 "Options:\n"
                                 "  -h, --help, -?       Show this help.\n"
                                 "  -x, --exact          Exactly.\n"
                                 "  -o, --output <FILE>  The file to write.\n"
                                 "  --scale <K>          How large.\n"
                                 "  --pictures <DIR>     The directory of the tile pictures (COMMON3.bmp, A0.bmp,\n"
                                 "                       ...). Default: the installed picture directory when it\n"
                                 "                       exists, else the working directory.\n"
                                 "\n"
                                 "Arguments:\n"
                                 "  ROM                  The image.\n";
    CHECK(grammar.HelpText("kelvarin-cli thing ROM", "Does a thing.") == expected);
}
