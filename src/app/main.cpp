// Start-up (Main): records the picture directory, then opens the main window.
// The program reads no command-line argument; it ends when the main window
// has closed.

#include "level/editor_state.h"
#include "ui/main_window/frm_main.h"
#include "ui/toolkit/default_font.h"
#include "ui/toolkit/file_paths.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // Only the program's own name reaches Qt, so no argument is read.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);

    // The editor state lives for the whole run, held here; the pictures are
    // read from the directory the program started in, whatever it is later.
    kelvarin::EditorState state;
    state.PictureDir = kelvarin::toolkit::ToUtf8Path(QDir::currentPath());

    kelvarin::toolkit::ApplyToolkitDefaults(app);

    kelvarin::frmMain mainWindow(state);
    mainWindow.show();
    return app.exec();
}
