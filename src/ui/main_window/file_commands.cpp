// The File menu: Open..., Save As... and Exit.

#include "ui/main_window/frm_main.h"

#include "core/level/rom_image.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"
#include "ui/toolkit/dialog_seam.h"
#include "ui/toolkit/first_use.h"
#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/progress_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <system_error>

namespace kelvarin {
namespace {

using toolkit::FileDialogKind;
using toolkit::MessageIcon;

const QString kFileFilter = QStringLiteral("All Files (*.*)|*.*");
const QString kNotRecognised = QStringLiteral("This file is not recognized as Panic in Nakayoshi World.");

// Why an operation on a file failed: as the operating system put it, or that
// another program changed the file after it was checked.
QString FailureReason(const std::exception& failure)
{
    QString reason = QString::fromLocal8Bit(failure.what());
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return reason;
}

} // namespace

// While the user looks for Open..., the window is painted twice in a row,
// as the redraw of a first Open will paint it: a display that needs a new
// buffer for that (see PaintTwiceInARow) is given the time to make it now.
// A tuning, not needed for correctness, for bench_open's BM_FirstOpen on
// Wayland (figures at PaintTwiceInARow and in docs/performance.md); it adds
// nothing to the memory bench/startup.sh reads a second after start-up.
// Drawing the revealed controls off screen here too saved another tenth of a
// millisecond but took half a megabyte before the user asked for anything.
void frmMain::PrepareFirstOpen()
{
    if (List1->isVisible())
        return; // opened already
    toolkit::PaintTwiceInARow(*ProgressBar1);
}

void frmMain::RevealEditingControls()
{
    for (toolkit::ImageCell* cell : Image1)
        cell->setVisible(true);
    Label1->setVisible(true);
    Label2->setVisible(true);
    Label3->setVisible(true);
    Label4->setVisible(true);
    List1->setVisible(true);
    Command1->setVisible(true);
    mnuFileSaveAs->setEnabled(true);
    // Qt asks for the first paint of a shown control with a posted request.
    // Taken now, the requests have the controls painted along with the map's
    // next paint, the first of the redraw that follows: one trip to the
    // display, where waiting for the event loop would make a second one.
    // A tuning for bench_open's BM_FirstOpen, without a figure of its own
    // (docs/performance.md); without it the controls still show, one trip
    // to the display later. The test_file_commands case
    // openPaintsTheRevealedControlsWithTheMap holds it in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

std::optional<QString> frmMain::AskForFile(FileDialogKind kind, const QString& title)
{
    auto name = dlgCommonDialog.Show(this, kind, title, kFileFilter);
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

void frmMain::mnuFileOpen_Click()
{
    toolkit::RunGuarded(this, [this] {
        const auto name = AskForFile(FileDialogKind::Open, QStringLiteral("Open"));
        if (!name)
            return;
        const std::filesystem::path path = qt_common::ToFilesystemPath(*name);

        // A file that cannot be read, or that another program changed after
        // the check, is reported: ending silently would leave the user editing
        // the earlier levels as if this file had opened.
        try {
            if (CheckRomImage(path) != RomCheckResult::RomRecognised) {
                toolkit::ShowMessageBox(this, kNotRecognised, QStringLiteral("Open cancelled"), MessageIcon::Warning);
                return;
            }
            LoadLevels(path, state_.Levels);
        } catch (const RomImageChanged& failure) {
            toolkit::ShowMessageBox(
                this, QStringLiteral("The file \"%1\" was not opened.\n\n%2").arg(*name, FailureReason(failure)),
                QStringLiteral("Open failed"), MessageIcon::Warning);
            return;
        } catch (const std::system_error& failure) {
            toolkit::ShowMessageBox(this,
                                    QStringLiteral("The file \"%1\" could not be read, so it was not opened.\n\n%2")
                                        .arg(*name, FailureReason(failure)),
                                    QStringLiteral("Open failed"), MessageIcon::Warning);
            return;
        }

        RevealEditingControls();
        state_.CurrentLevel = 0;
        try {
            DrawLevel();
        } catch (const qt_common::PictureLoadError& failure) {
            // The levels stay loaded and the controls revealed.
            TellPictureNotLoaded(failure);
        }
    });
}

void frmMain::mnuFileSaveAs_Click()
{
    toolkit::RunGuarded(this, [this] {
        const auto name = AskForFile(FileDialogKind::Save, QStringLiteral("Save As"));
        if (!name)
            return;
        const std::filesystem::path path = qt_common::ToFilesystemPath(*name);

        // A save that fails must never pass for one that worked: the user is
        // told that the levels were not saved, and why.
        const auto tellNotSaved = [this, &name](const std::exception& failure) {
            toolkit::ShowMessageBox(this,
                                    QStringLiteral("The levels were not saved to \"%1\".\n\n%2")
                                        .arg(*name, FailureReason(failure)),
                                    QStringLiteral("Save failed"), MessageIcon::Warning);
        };
        try {
            if (CheckRomImage(path) != RomCheckResult::RomRecognised) {
                toolkit::ShowMessageBox(this, kNotRecognised, QStringLiteral("Save cancelled"), MessageIcon::Warning);
                return;
            }
            SaveLevels(path, state_.Levels);
        } catch (const RomImageChanged& failure) {
            tellNotSaved(failure);
        } catch (const std::system_error& failure) {
            tellNotSaved(failure);
        }
    });
}

void frmMain::mnuFileExit_Click()
{
    // The same road as the close box: closeEvent does the closing work.
    close();
}

} // namespace kelvarin
