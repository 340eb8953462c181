// The program's entry point. The editor reads no command-line argument: only
// the program's own name reaches Qt.

#include "app/start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);

    kelvarin::StartUpModule module;
    kelvarin::Main(module);
    const int exitCode = app.exec();
    module.mainWindow.reset();
    return exitCode;
}
