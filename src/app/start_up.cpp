#include "start_up.h"

#include "ui/toolkit/default_font.h"
#include "ui/toolkit/file_paths.h"

#include <QApplication>
#include <QDir>

namespace kelvarin {

void Main(StartUpModule& module)
{
    // Read once: the pictures stay where the program started, wherever files
    // are opened or saved later.
    module.state.PictureDir = toolkit::ToUtf8Path(QDir::currentPath());

    toolkit::ApplyToolkitDefaults(*qobject_cast<QApplication*>(QCoreApplication::instance()));

    module.mainWindow = std::make_unique<frmMain>(module.state);
    module.mainWindow->show();
}

} // namespace kelvarin
