#pragma once

#include "core/level/level_grid.h"
#include "ui/toolkit/file_dialog.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace kelvarin {

namespace qt_common {
class PictureLoadError;
} // namespace qt_common

namespace toolkit {
class ImageCell;
class ListBox;
class ProgressBar;
} // namespace toolkit

// The editor's one document window: the level list, the 13 × 11 map of tile
// cells, the tile information box with "Change it!", the progress bar and
// the File and Help menus. Its procedures work directly on the editor state
// that start-up holds for the whole run.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(EditorState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Redraws all 143 cells for CurrentLevel with the busy pointer and the
    // progress bar, then selects the top-left tile and describes it. A
    // picture that cannot be loaded stops the redraw at its cell; the bar is
    // emptied, the pointer restored, the top-left tile selected and described,
    // and the PictureLoadError passes to the caller.
    void DrawLevel();
    // Draws the one cell of that tile of CurrentLevel: loads its picture
    // afresh, or clears the cell when the tile has none.
    void DrawTile(TilePosition tile);
    // Writes the tile information for that tile of CurrentLevel into Label4.
    void ShowTileInfo(TilePosition tile);

    // The area under the menu bar, in which the controls are laid out.
    QWidget* ClientArea() const { return client_; }

    // Showing the window for the first time loads it (Form_Load) before it
    // becomes visible.
    void setVisible(bool visible) override;

public slots:
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();
    void List1_Click();
    void Image1_Click(int index);
    void Command1_Click();

protected:
    // Every way of closing the window (close box, system menu, File, Exit,
    // the system ending the program) passes here.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildClientArea();
    void BuildMenus();

    // Runs once, when the window is first shown, before it is visible.
    void Form_Load();
    // Runs whenever the window closes; never cancels the closing.
    void Form_Unload();

    // Runs once the window is first on screen, from the event loop.
    void PrepareFirstOpen();
    void RevealEditingControls();
    void FinishDrawLevel();
    // The tile at CurrentRow and CurrentColumn.
    TilePosition SelectedTile() const;
    void TellPictureNotLoaded(const qt_common::PictureLoadError& failure);

    EditorState& state_;
    bool loaded_ = false;

    toolkit::FileDialog dlgCommonDialog;
    QWidget* client_ = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    toolkit::ListBox* List1 = nullptr;
    std::array<toolkit::ImageCell*, kTilesPerLevel> Image1{};
    QPushButton* Command1 = nullptr;
    toolkit::ProgressBar* ProgressBar1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

} // namespace kelvarin
