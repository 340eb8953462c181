/*
 * Writes a command's warnings, refusals and usage errors to its error stream, flushing after each;
 * nothing here sets the exit status, which RunCommandLine picks after printing a refusal or usage
 * error.
 */
#include "cli/command_io.h"

#include "cli/file_arguments.h"
#include "cli/messages.h"
#include "core/text/utf8.h"

namespace kelvarin::cli {

std::string ShownFileName(const std::string& path)
{
    return IsStandardStream(path) ? Message(MessageId::StandardInput) : ShownUtf8(path);
}

void PrintWarning(CommandIo& io, const std::string& file, const std::string& text)
{
    io.err << kProgramName << ": " << ShownFileName(file) << ": " << Message(MessageId::Warning, {text}) << std::endl;
}

void PrintRefusal(CommandIo& io, const std::string& file, const std::string& reason)
{
    io.err << kProgramName << ": " << ShownFileName(file) << ": " << reason << std::endl;
}

void PrintUsageError(CommandIo& io, const UsageError& error)
{
    std::string program = kProgramName;
    // For the command "diff" this gives "kelvarin-cli diff", used both as the prefix and in the
    // help hint; an empty command leaves the bare program name.
    if (!error.command().empty())
        program += ' ' + error.command();
    io.err << program << ": " << error.message() << " " << Message(MessageId::SeeHelp, {program}) << std::endl;
}

} // namespace kelvarin::cli
