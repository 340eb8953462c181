#include "cli/command_parser.h"

#include "cli/messages.h"
#include "core/level/level_grid.h"

#include <QRegularExpression>

namespace kelvarin::cli {

CommandParser::CommandParser(CommandId command, const QString& description)
    : command_(CommandEntryOf(command))
{
    parser_.setApplicationDescription(description);
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser_.addOption({{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                       QStringLiteral("Show this help.")});
}

void CommandParser::AddOption(const QCommandLineOption& option) { parser_.addOption(option); }

void CommandParser::AddPositional(const QString& name, const QString& description, const QString& syntax)
{
    parser_.addPositionalArgument(name, description, syntax);
}

bool CommandParser::Parse(const QStringList& arguments, CommandIo& io)
{
    if (!parser_.parse(arguments))
        Fail(ParseErrorMessage(parser_, arguments));
    if (parser_.isSet(QStringLiteral("help"))) {
        io.out << HelpText();
        return false;
    }
    return true;
}

QStringList CommandParser::Positionals(const QStringList& names, int most) const
{
    const QStringList given = parser_.positionalArguments();
    if (given.size() < names.size())
        Fail(Message(MessageId::MissingArgument, {names[given.size()]}));
    if (most >= 0 && given.size() > most)
        Fail(Message(MessageId::UnexpectedArgument, {given[most]}));
    return given;
}

void CommandParser::AddOutputOption(const QString& description)
{
    parser_.addOption({{QStringLiteral("o"), QStringLiteral("output")}, description, QStringLiteral("FILE")});
}

QString CommandParser::Output(bool required, bool standardOutputAllowed) const
{
    const QString output = parser_.value(QStringLiteral("output"));
    if ((required || parser_.isSet(QStringLiteral("output"))) && output.isEmpty())
        Fail(Message(MessageId::MissingOption, {QStringLiteral("-o FILE")}));
    if (output == QLatin1String("-") && !standardOutputAllowed)
        Fail(Message(MessageId::NoStandardOutput));
    return output;
}

QString CommandParser::HelpText() const
{
    // The parser's own first line names the executable as it was started;
    // the tool always calls itself by its name.
    QString help = parser_.helpText();
    const qsizetype firstLineEnd = help.indexOf(QLatin1Char('\n'));
    help.replace(0, firstLineEnd, QStringLiteral("Usage: %1 %2").arg(QLatin1String(kProgramName), QLatin1String(command_.synopsis)));
    return help;
}

void CommandParser::Fail(const QString& message) const { throw UsageError(QLatin1String(command_.name), message); }

QString ParseErrorMessage(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // The option as the user wrote it, up to any "=value".
        for (const QString& argument : arguments.mid(1)) {
            if (argument == QLatin1String("--"))
                break;
            const QString written = argument.section(QLatin1Char('='), 0, 0);
            if (written.startsWith(QLatin1Char('-')) && QString(written).remove(QRegularExpression(QStringLiteral("^-+"))) == name)
                return Message(MessageId::UnknownOption, {written});
        }
        return Message(MessageId::UnknownOption,
                       {(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name});
    }
    // The parser's other complaints name the option as written already.
    const QString error = parser.errorText();
    static const QRegularExpression missingValue(QStringLiteral("^Missing value after '(.*)'\\.?$"));
    static const QRegularExpression unexpectedValue(QStringLiteral("^Unexpected value after '(.*)'\\.?$"));
    if (const auto match = missingValue.match(error); match.hasMatch())
        return Message(MessageId::MissingValue, {match.captured(1)});
    if (const auto match = unexpectedValue.match(error); match.hasMatch())
        return Message(MessageId::UnexpectedValue, {match.captured(1)});
    QString text = error;
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

void AddRomToReadPositional(CommandParser& parser)
{
    parser.AddPositional(QStringLiteral("ROM"),
                         QStringLiteral("The ROM image to read, headered or headerless; - reads the standard input."));
}

int ParseLevelArgument(const CommandParser& parser, const QString& value)
{
    bool ok = false;
    const int level = value.trimmed().toInt(&ok, 10);
    if (!ok || level < 0 || level >= kLevelCount)
        parser.Fail(Message(MessageId::InvalidLevel, {value}));
    return level;
}

std::set<int> ChosenLevels(const CommandParser& parser)
{
    std::set<int> chosen;
    for (const QString& value : parser.Values(QStringLiteral("level")))
        chosen.insert(ParseLevelArgument(parser, value));
    if (chosen.empty()) {
        for (int level = 0; level < kLevelCount; ++level)
            chosen.insert(level);
    }
    return chosen;
}

} // namespace kelvarin::cli
