// kelvarin-cli: the editor's companion for the terminal and for scripts.

#include "cli/command_line.h"
#include "qt_common/file_names.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kelvarin::cli::kProgramName));

    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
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
