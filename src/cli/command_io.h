#pragma once

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <exception>

namespace kelvarin::cli {

inline constexpr char kProgramName[] = "kelvarin-cli";

// Exit statuses: success, an input refused, and a command line that does not
// say what to do. diff has its own: 0 the same, 1 different, 2 trouble.
enum ExitStatus : int { kExitSuccess = 0, kExitRefused = 1, kExitUsage = 2 };

// Where a command writes its output and its messages, where "-" reads from,
// and where a file written to "-" goes (the standard output, unencoded).
struct CommandIo {
    QTextStream& out;
    QTextStream& err;
    QIODevice* in = nullptr;
    QIODevice* binaryOut = nullptr;
};

// An input (or output) file refused, and why; ends the command with status 1.
class Refusal : public std::exception {
public:
    // `file` as the message names it (see ShownFileName).
    Refusal(QString file, QString reason) : file_(std::move(file)), reason_(std::move(reason)) {}
    const QString& file() const { return file_; }
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return "input refused"; }

private:
    QString file_;
    QString reason_;
};

// A command line that cannot be carried out as given; ends with status 2.
class UsageError : public std::exception {
public:
    UsageError(QString command, QString message) : command_(std::move(command)), message_(std::move(message)) {}
    const QString& command() const { return command_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "usage error"; }

private:
    QString command_; // empty for the tool as a whole
    QString message_;
};

// How an input named on the command line is called in messages: "-", where a
// command reads the standard input, is called so; bytes of a name that do not
// decode show as U+FFFD.
QString ShownFileName(const QString& path);

// "kelvarin-cli: FILE: warning: text", one line on the error stream.
void PrintWarning(CommandIo& io, const QString& file, const QString& text);

// "kelvarin-cli: FILE: reason", one line on the error stream.
void PrintRefusal(CommandIo& io, const QString& file, const QString& reason);

// "kelvarin-cli COMMAND: message (see 'kelvarin-cli COMMAND --help')".
void PrintUsageError(CommandIo& io, const UsageError& error);

} // namespace kelvarin::cli
