#include "cli/program_main.h"

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/program_handover.h"

#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "core/windows_api.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace kelvarin::cli {
namespace {

// The arguments as given: on Windows the wide command line as UTF-8; elsewhere
// the bytes as they are, so that a file name that is not valid text still
// names its file.
std::vector<std::string> Arguments(int argc, char* argv[])
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr, nullptr);
        argument.resize(argument.size() - 1); // the terminating zero
        arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

// The standard streams carry bytes as they are: ROM images and pictures come
// in and go out through them, and the tool's lines end in "\n" everywhere.
// Windows' C library would otherwise turn "\n" into "\r\n" on the way out,
// and on the way in drop "\r" and end the input at the first 0x1A byte.
void UseBinaryStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace

int RunProgram(int argc, char* argv[], std::initializer_list<ProgramCommands> held)
{
    UseBinaryStandardStreams();
    KeepProgramArguments(argc, argv);
    CommandIo io{std::cout, std::cerr, stdin, &std::cout};
    int status = RunCommandLine(Arguments(argc, argv), io, std::span(held.begin(), held.size()));
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << kProgramName << ": " << Message(MessageId::StandardOutput) << ": " << Message(MessageId::NotWritten)
                  << std::endl;
        status = kExitRefused;
    }
    return status;
}

#ifndef _WIN32
void UseMessageLocale()
{
    // Only those two parts of the locale are loaded: the others (numbers,
    // dates, money...) are never used, and each costs file reads at every
    // start.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
}
#endif

} // namespace kelvarin::cli
