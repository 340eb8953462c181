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
    // are opened or saved later.
    module.state.PictureDir = qt_common::ToPictureDirectory(QDir::currentPath());

    toolkit::ApplyToolkitDefaults(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    // The installed application icon, or the built-in logo when not installed.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.kelvarin.Kelvarin"),
                                                 QIcon(QStringLiteral(":/kelvarin/about/design_logo.bmp"))));

    module.mainWindow = std::make_unique<frmMain>(module.state);
    module.mainWindow->show();
}

} // namespace kelvarin
