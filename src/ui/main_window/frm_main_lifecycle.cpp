// Loading and closing the main window, and the Help menu.

#include "ui/main_window/frm_main.h"

#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/open_windows.h"

#include <QCloseEvent>

namespace kelvarin {

void frmMain::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = true;
        toolkit::RunGuarded(this, [this] { Form_Load(); });
    }
    QMainWindow::setVisible(visible);
}

void frmMain::Form_Load() { RestorePlacement(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    toolkit::RunGuarded(this, [this] { Form_Unload(); });
    event->accept();
}

void frmMain::Form_Unload()
{
    // Every other window closes first, the last opened first.
    toolkit::CloseOtherWindows(*this);
    SavePlacement();
}

void frmMain::RestorePlacement()
{
    // The window's saved position and size are applied here, before it is
    // first shown. Until placement memory is added the window opens at the
    // system's default position with its designed size.
}

void frmMain::SavePlacement()
{
    // The window's position and size are stored here, after the other windows
    // have closed. Until placement memory is added nothing is stored.
}

void frmMain::mnuHelpAbout_Click()
{
    // Help, About shows the About box here, modally over this window. Until
    // the About box is added the item does nothing.
}

} // namespace kelvarin
