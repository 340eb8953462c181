#include "app/start_up.h"

#include "qt_common/file_paths.h"
#include "ui/toolkit/default_font.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace kelvarin {

void Main(StartUpModule& module)
{
    // Read once: the pictures stay where the program started, wherever files
    // are opened or saved later. In the system's own spelling, since picture
    // names are joined to it with the system's separator and shown in
    // messages ("C:\Games\Kelvarin\A25.bmp" on Windows).
    module.state.PictureDir = qt_common::ToPictureDirectory(QDir::toNativeSeparators(QDir::currentPath()));

    toolkit::ApplyToolkitDefaults(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    // The windows show the built-in logo, the picture the installed icons are
    // made from. A desktop finds the installed icon itself, through the
    // launcher this names; looking it up in the icon theme here would parse
    // the theme's index files, a sixth of the start-up's work.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvarin.Kelvarin"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kelvarin/about/design_logo.bmp")));

    module.mainWindow = std::make_unique<frmMain>(module.state);
    module.mainWindow->show();
}

} // namespace kelvarin
