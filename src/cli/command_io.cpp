#include "cli/command_io.h"

#include "cli/messages.h"

namespace kelvarin::cli {

QString ShownFileName(const QString& path)
{
    return path == QLatin1String("-") ? Message(MessageId::StandardInput) : path;
}

void PrintRefusal(CommandIo& io, const QString& file, const QString& reason)
{
    io.err << kProgramName << ": " << file << ": " << reason << Qt::endl;
}

void PrintUsageError(CommandIo& io, const UsageError& error)
{
    QString program = QString::fromLatin1(kProgramName);
    if (!error.command().isEmpty())
        program += QLatin1Char(' ') + error.command();
    io.err << program << ": " << error.message() << " " << Message(MessageId::SeeHelp, {program}) << Qt::endl;
}

} // namespace kelvarin::cli
