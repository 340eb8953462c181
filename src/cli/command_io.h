#pragma once

#include <cstdio>
#include <exception>
#include <ostream>
#include <string>

namespace kelvarin::cli {

inline constexpr char kProgramName[] = "kelvarin-cli";

// Exit statuses: success, an input refused, and a command line that does not
// say what to do. diff has its own: 0 the same, 1 different, 2 trouble.
enum ExitStatus : int { kExitSuccess = 0, kExitRefused = 1, kExitUsage = 2 };

// Where a command writes its output and its messages (UTF-8 text), where "-"
// reads from, and where a file written to "-" goes (the standard output, the
// bytes as they are).
struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    std::FILE* in = nullptr;
    std::ostream* binaryOut = nullptr;
};

// An input (or output) file refused, and why; ends the command with status 1.
class Refusal : public std::exception {
public:
    // `file` as given on the command line; messages show it with ShownFileName.
    Refusal(std::string file, std::string reason) : file_(std::move(file)), reason_(std::move(reason)) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return "input refused"; }

private:
    std::string file_;
    std::string reason_;
};

// A command line that cannot be carried out as given; ends with status 2.
class UsageError : public std::exception {
public:
    UsageError(std::string command, std::string message)
        : command_(std::move(command)), message_(std::move(message))
    {
    }
    const std::string& command() const { return command_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return "usage error"; }

private:
    std::string command_; // empty for the tool as a whole
    std::string message_;
};

// How a file named on the command line is called in messages: "-", where a
// command reads the standard input, is called so; bytes of a name that are
// not UTF-8 show as U+FFFD.
std::string ShownFileName(const std::string& path);

// "kelvarin-cli: FILE: warning: text", one line on the error stream.
void PrintWarning(CommandIo& io, const std::string& file, const std::string& text);

// "kelvarin-cli: FILE: reason", one line on the error stream.
void PrintRefusal(CommandIo& io, const std::string& file, const std::string& reason);

// "kelvarin-cli COMMAND: message (see 'kelvarin-cli COMMAND --help')".
void PrintUsageError(CommandIo& io, const UsageError& error);

} // namespace kelvarin::cli
