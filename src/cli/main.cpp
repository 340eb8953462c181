// kelvarin-cli: the editor's companion for the terminal and for scripts.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kelvarin::cli::kProgramName));

    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    kelvarin::cli::CommandIo io{out, err, &input};

    int status = kelvarin::cli::RunCommandLine(QCoreApplication::arguments(), io);
    out.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << kelvarin::cli::kProgramName << ": standard output: cannot be written" << Qt::endl;
        status = kelvarin::cli::kExitRefused;
    }
    return status;
}
