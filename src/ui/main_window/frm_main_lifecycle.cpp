// Loading and closing the main window, and the Help menu.

#include "ui/main_window/frm_main.h"

#include "ui/about/about_box.h"
#include "ui/main_window/window_placement.h"
#include "ui/toolkit/first_use.h"
#include "ui/toolkit/handler_guard.h"

#include <QCloseEvent>

namespace kelvarin {

void frmMain::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = true;
        toolkit::RunGuarded(this, [this] { Form_Load(); });
        // Idle work for a faster first Open (bench_open's BM_FirstOpen on
        // Wayland; see PrepareFirstOpen and docs/performance.md).
        toolkit::WhenFirstShown(*this, [this] { toolkit::RunGuarded(this, [this] { PrepareFirstOpen(); }); });
    }
    QMainWindow::setVisible(visible);
}

// The saved position and size are applied before the window first shows.
void frmMain::Form_Load() { RestorePlacement(*this); }

void frmMain::closeEvent(QCloseEvent* event)
{
    toolkit::RunGuarded(this, [this] { Form_Unload(); });
    event->accept();
}

// Every other window closes first, the last opened first; then the placement
// is stored unless the window is minimised. A store that cannot be written
// does not stop the closing.
void frmMain::Form_Unload() { SavePlacement(*this); }

void frmMain::mnuHelpAbout_Click()
{
    toolkit::RunGuarded(this, [this] { ShowAboutBox(this, state_.PictureDir); });
}

} // namespace kelvarin
