// The program that holds every command of kelvarin-cli, those that draw
// included, on QtGui: kelvarin-cli-pictures on Linux, and kelvarin-cli itself
// elsewhere (command_table.h, program_handover.h).

#include "cli/command_io.h"
#include "cli/commands/commands.h"
#include "cli/program_main.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char* argv[])
{
    using namespace kelvarin::cli;
    // The picture loader reads pictures as the editor does, with Qt's image
    // plugins, which need the application object. It also sets the locale.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    return RunProgram(argc, argv, {ToolCommands(), MapsCommands(), PicturesCommands()});
}
