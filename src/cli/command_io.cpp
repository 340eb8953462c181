#include "cli/command_io.h"

#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"
#include "cli/messages.h"

namespace kelvarin::cli {

QString ShownFileName(const QString& path)
{
    return path == QLatin1String("-") ? Message(MessageId::StandardInput) : qt_common::ShownName(path);
}

void PrintWarning(CommandIo& io, const QString& file, const QString& text)
{
    io.err << kProgramName << ": " << ShownFileName(file) << ": " << Message(MessageId::Warning, {text}) << Qt::endl;
}

void PrintRefusal(CommandIo& io, const QString& file, const QString& reason)
{
    io.err << kProgramName << ": " << ShownFileName(file) << ": " << reason << Qt::endl;
}

void PrintUsageError(CommandIo& io, const UsageError& error)
{
    QString program = QString::fromLatin1(kProgramName);
    if (!error.command().isEmpty())
        program += QLatin1Char(' ') + error.command();
    io.err << program << ": " << error.message() << " " << Message(MessageId::SeeHelp, {program}) << Qt::endl;
}

} // namespace kelvarin::cli
