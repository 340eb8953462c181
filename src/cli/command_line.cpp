#include "cli/command_line.h"

#include "cli/command_parser.h"
#include "cli/command_table.h"
#include "cli/messages.h"
#include "cli/option_grammar.h"
#include "cli/program_handover.h"

#include <kelvarin/version.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string_view>

namespace kelvarin::cli {
namespace {

// How many of the first arguments the command's name takes, word for word
// ("tiled export" takes two); 0 when they do not name it.
std::size_t NameWords(const CommandEntry& command, const std::vector<std::string>& arguments)
{
    std::size_t words = 0;
    std::string_view rest = command.name;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (words == arguments.size() || arguments[words] != rest.substr(0, end))
            return 0;
        ++words;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return words;
}

struct FoundCommand {
    const CommandEntry* command = nullptr;
    std::size_t words = 0; // how many arguments its name takes
};

// The command the first arguments name: of those they name, the one of the
// most words ("tiled export" rather than "tiled"); none when they name none.
FoundCommand FindCommand(const std::vector<std::string>& arguments)
{
    FoundCommand found;
    for (const CommandEntry& command : CommandTable()) {
        const std::size_t words = NameWords(command, arguments);
        if (words > found.words)
            found = {&command, words};
    }
    return found;
}

std::string VersionText()
{
    // The version as the editor's About box shows it.
    return std::string(kProgramName) + ' ' + version::kShown;
}

std::string ToolHelp()
{
    std::string help = Fill(
        "Usage: %1 COMMAND [options] [arguments]\n"
        "Works on ROM images of the Super Famicom game \"Panic in Nakayoshi World\",\n"
        "in either form: the headered 524,800-byte file that the Kelvarin editor\n"
        "opens, or the headerless 524,288-byte cartridge image. Levels are\n"
        "numbered 0 (\"Stage 1, Round 1\") to 38 (\"Hidden battle F\"); in a level, X\n"
        "is the column (0 to 12) and Y the row (0 to 10), both from the top left.\n"
        "\n"
        "Commands:\n",
        {kProgramName});
    for (const CommandEntry& command : CommandTable()) {
        if (command.summary)
            help += Fill("  %1\n      %2\n", {command.synopsis, command.summary});
    }
    help += Fill("\n"
                 "Options:\n"
                 "  -h, --help     Show this help; '%1 COMMAND --help' explains a command.\n"
                 "  -v, --version  Show the version.\n"
                 "\n"
                 "Files written with -o are replaced as a whole, atomically; import and\n"
                 "tiled import write into the ROM image in place, like the editor's Save\n"
                 "As. Every command that writes a ROM image keeps its form. A file\n"
                 "argument of - is the standard input (ROM images, texts, patches, maps)\n"
                 "or output (-o).\n"
                 "\n"
                 "Exit status: 0 on success; 1 when an input is refused (one line on the\n"
                 "error output names the file and the reason); 2 for a usage error. diff\n"
                 "exits as diff and cmp do: 0 the same, 1 different, 2 trouble.\n",
                 {kProgramName});
    return help;
}

int Dispatch(const std::vector<std::string>& arguments, CommandIo& io, std::span<const ProgramCommands> held)
{
    OptionGrammar grammar;
    grammar.EndOptionsAtFirstArgument();
    grammar.AddOption({{"h", "help", "?"}, {}, {}, {}});
    grammar.AddOption({{"v", "version"}, {}, {}, {}});
    grammar.AddPositional("command", {}, {});
    if (!grammar.Parse(arguments))
        throw UsageError({}, grammar.ErrorMessage());

    const std::vector<std::string>& rest = grammar.Positionals();
    if (grammar.IsSet("help") || (rest.size() == 1 && rest.front() == "help")) {
        io.out << ToolHelp();
        return kExitSuccess;
    }
    if (grammar.IsSet("version")) {
        io.out << VersionText() << '\n';
        return kExitSuccess;
    }
    if (rest.empty())
        throw UsageError({}, Message(MessageId::NoCommand));

    // "help COMMAND" is "COMMAND --help".
    std::vector<std::string> commandArguments = rest;
    if (rest.front() == "help")
        commandArguments = {rest.at(1), "--help"};
    const FoundCommand found = FindCommand(commandArguments);
    if (!found.command)
        throw UsageError({}, Message(MessageId::UnknownCommand, {commandArguments.front()}));

    // The command runs where the command table says: here when this program
    // holds the commands of that program, else in that program, which takes
    // this one's place with the same command line.
    const CommandProgram program = found.command->program;
    const auto commands = std::find_if(held.begin(), held.end(),
                                       [&](const ProgramCommands& some) { return some.program == program; });
    if (commands == held.end())
        HandOver(program, io);
    // Each program's list holds every command the table gives it (AreCommandsOf).
    const auto runner = std::find_if(commands->runners.begin(), commands->runners.end(),
                                     [&](const CommandRunner& some) { return some.id == found.command->id; });
    // A command's own arguments start at the last word of its name: "export"
    // for "tiled export".
    return runner->run({commandArguments.begin() + static_cast<std::ptrdiff_t>(found.words - 1),
                        commandArguments.end()},
                       io);
}

} // namespace

int RunCommandLine(const std::vector<std::string>& arguments, CommandIo& io, std::span<const ProgramCommands> held)
{
    try {
        return Dispatch(arguments, io, held);
    } catch (const UsageError& error) {
        PrintUsageError(io, error);
        return kExitUsage;
    } catch (const Refusal& refusal) {
        PrintRefusal(io, refusal.file(), refusal.reason());
        return kExitRefused;
    } catch (const std::bad_alloc&) {
        io.err << kProgramName << ": " << Message(MessageId::OutOfMemory) << std::endl;
        return kExitRefused;
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, it is reported, not a crash.
        io.err << kProgramName << ": " << Message(MessageId::UnexpectedFailure, {error.what()}) << std::endl;
        return kExitRefused;
    }
}

} // namespace kelvarin::cli
