// kelvarin-cli: the editor's companion for the terminal and for scripts.

#include "cli/command_line.h"
#include "cli/picture_program.h"
#include "qt_common/file_names.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <clocale>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The arguments as given. On Windows they come as wide text; elsewhere as
// bytes, decoded so that a file name that is not valid text still names its file.
QStringList Arguments(int argc, char* argv[])
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << kelvarin::qt_common::DecodeName(QByteArray(argv[i]));
    return arguments;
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

int main(int argc, char* argv[])
{
    UseBinaryStandardStreams();
    kelvarin::cli::KeepProgramArguments(argc, argv);
#if KELVARIN_CLI_DRAWS
    // The picture loader reads pictures as the editor does, with Qt's image
    // plugins, which need the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kelvarin::cli::kProgramName));
#else
    // Without the application object (and its event loop, which nothing here
    // uses) the locale is still the user's, as the application object would
    // set it: the system's own words for a file error are the user's language.
    std::setlocale(LC_ALL, "");
#endif

    QFile input;
#ifdef _WIN32
    // Qt on Windows refuses to read a FILE* that is a pipe or a console once
    // the C library has marked its end: the read after the last bytes of a
    // pipe would fail instead of giving nothing more. The descriptor has no
    // such mark, and reads the end of the pipe as the end of the input.
    input.open(_fileno(stdin), QIODevice::ReadOnly);
#else
    input.open(stdin, QIODevice::ReadOnly);
#endif
    QFile binaryOutput;
    binaryOutput.open(stdout, QIODevice::WriteOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    kelvarin::cli::CommandIo io{out, err, &input, &binaryOutput};

    int status = kelvarin::cli::RunCommandLine(Arguments(argc, argv), io);
    out.flush();
    binaryOutput.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << kelvarin::cli::kProgramName << ": standard output: cannot be written" << Qt::endl;
        status = kelvarin::cli::kExitRefused;
    }
    return status;
}
