#include "cli/command_parser.h"

#include "cli/messages.h"
#include "core/level/editor_state.h"

namespace kelvarin::cli {

CommandParser::CommandParser(QString name, QString synopsis, QString description)
    : name_(std::move(name)), synopsis_(std::move(synopsis))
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
        Fail(ParserErrorMessage(parser_));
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
    help.replace(0, firstLineEnd, QStringLiteral("Usage: %1 %2").arg(QLatin1String(kProgramName), synopsis_));
    return help;
}

void CommandParser::Fail(const QString& message) const { throw UsageError(name_, message); }

QString ParserErrorMessage(const QCommandLineParser& parser)
{
    QString error = parser.errorText();
    if (error.endsWith(QLatin1Char('.')))
        error.chop(1);
    return error;
}

int ParseLevelArgument(const CommandParser& parser, const QString& value)
{
    bool ok = false;
    const int level = value.trimmed().toInt(&ok, 10);
    if (!ok || level < 0 || level >= kLevelCount)
        parser.Fail(Message(MessageId::InvalidLevel, {value}));
    return level;
}

} // namespace kelvarin::cli
