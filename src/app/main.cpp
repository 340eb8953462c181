// Start-up: records the picture directory, then opens the main window.

#include "level/editor_state.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kelvarin::EditorState state;
    state.PictureDir = QDir::currentPath().toStdString();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kelvarin"));
    window.show();
    return app.exec();
}
