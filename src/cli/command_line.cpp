#include "cli/command_line.h"

#include "cli/command_parser.h"
#include "cli/command_table.h"
#include "cli/messages.h"

#include <kelvarin/version.h>

#include <QCommandLineParser>

#include <new>

namespace kelvarin::cli {
namespace {

// The command the tool starts for its first argument, or none.
const CommandEntry* FindCommand(const QString& name)
{
    for (const CommandEntry& command : CommandTable()) {
        if (command.run && name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString VersionText()
{
    // The version as the editor's About box shows it.
    return QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QString::fromStdString(version::ShownVersion()));
}

QString ToolHelp()
{
    QString help = QStringLiteral(
        "Usage: %1 COMMAND [options] [arguments]\n"
        "Works on ROM images of the Super Famicom game \"Panic in Nakayoshi World\",\n"
        "in either form: the headered 524,800-byte file that the Kelvarin editor\n"
        "opens, or the headerless 524,288-byte cartridge image. Levels are\n"
        "numbered 0 (\"Stage 1, Round 1\") to 38 (\"Hidden battle F\"); in a level, X\n"
        "is the column (0 to 12) and Y the row (0 to 10), both from the top left.\n"
        "\n"
        "Commands:\n")
                       .arg(QLatin1String(kProgramName));
    for (const CommandEntry& command : CommandTable()) {
        if (command.summary) {
            help += QStringLiteral("  %1\n      %2\n")
                        .arg(QLatin1String(command.synopsis), QLatin1String(command.summary));
        }
    }
    help += QStringLiteral("\n"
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
                           "exits as diff and cmp do: 0 the same, 1 different, 2 trouble.\n")
                .arg(QLatin1String(kProgramName));
    return help;
}

int Dispatch(const QStringList& arguments, CommandIo& io)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                        QString());
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addPositionalArgument(QStringLiteral("command"), QString());
    if (!parser.parse(arguments))
        throw UsageError(QString(), ParseErrorMessage(parser, arguments));

    const QStringList rest = parser.positionalArguments();
    if (parser.isSet(helpOption) || (rest.size() == 1 && rest.first() == QLatin1String("help"))) {
        io.out << ToolHelp();
        return kExitSuccess;
    }
    if (parser.isSet(versionOption)) {
        io.out << VersionText() << '\n';
        return kExitSuccess;
    }
    if (rest.isEmpty())
        throw UsageError(QString(), Message(MessageId::NoCommand));

    // "help COMMAND" is "COMMAND --help".
    QStringList commandArguments = rest;
    if (rest.first() == QLatin1String("help")) {
        commandArguments = {rest.at(1), QStringLiteral("--help")};
    }
    const CommandEntry* command = FindCommand(commandArguments.first());
    if (!command)
        throw UsageError(QString(), Message(MessageId::UnknownCommand, {commandArguments.first()}));
    return command->run(commandArguments, io);
}

} // namespace

int RunCommandLine(const QStringList& arguments, CommandIo& io)
{
    try {
        return Dispatch(arguments, io);
    } catch (const UsageError& error) {
        PrintUsageError(io, error);
        return kExitUsage;
    } catch (const Refusal& refusal) {
        PrintRefusal(io, refusal.file(), refusal.reason());
        return kExitRefused;
    } catch (const std::bad_alloc&) {
        io.err << kProgramName << ": " << Message(MessageId::OutOfMemory) << Qt::endl;
        return kExitRefused;
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, it is reported, not a crash.
        io.err << kProgramName << ": " << Message(MessageId::UnexpectedFailure, {QString::fromLocal8Bit(error.what())})
               << Qt::endl;
        return kExitRefused;
    }
}

} // namespace kelvarin::cli
