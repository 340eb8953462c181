#pragma once

#include "core/level/editor_state.h"
#include "core/level/level_grid.h"
#include "ui/toolkit/file_dialog.h"

#include <QMainWindow>

#include <array>
#include <optional>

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
    // The file the user names in the common dialog of Open... or Save As...;
    // nothing when the dialog is cancelled or the name left empty.
    std::optional<QString> AskForFile(toolkit::FileDialogKind kind, const QString& title);

    // The levels, the level shown, the selected tile and the picture
    // directory, which start-up holds for the whole run.
    EditorState& state_;
    // Whether Form_Load has run: it runs on the first show only.
    bool loaded_ = false;

    // The file dialog of Open... and Save As...; it offers the last file chosen.
    toolkit::FileDialog dlgCommonDialog;
    // The fixed-size area under the menu bar that holds all the controls.
    // All but the progress bar stay hidden until a file is first opened.
    QWidget* client_ = nullptr;
    // The caption "Step 1:  Choose a level to edit." above the level list.
    QLabel* Label1 = nullptr;
    // The caption "Step 2:  Select a tile from the map." above the map.
    QLabel* Label2 = nullptr;
    // The caption "Step 3:  Change the object number for the selected tile."
    // above the tile information box.
    QLabel* Label3 = nullptr;
    // The tile information box, cyan on dark blue: the selected tile's X, Y
    // and object number.
    QLabel* Label4 = nullptr;
    // The level list, one entry per level by name; choosing one draws it.
    toolkit::ListBox* List1 = nullptr;
    // The map: 13 × 11 cells showing the level's tile pictures, by tile
    // index; a click selects that tile and shows it in Label4.
    std::array<toolkit::ImageCell*, kTilesPerLevel> Image1{};
    // "Change it!": asks for a new object number (0 to 255) for the selected
    // tile, then redraws its cell.
    QPushButton* Command1 = nullptr;
    // The bar along the bottom that fills as a level is drawn, then empties.
    toolkit::ProgressBar* ProgressBar1 = nullptr;

    // The File menu.
    QMenu* mnuFile = nullptr;
    // File, Open...: reads the levels of a ROM image, then shows the controls
    // and draws the first level.
    QAction* mnuFileOpen = nullptr;
    // File, Save As...: writes the levels into a ROM image the user picks;
    // disabled until a file is opened.
    QAction* mnuFileSaveAs = nullptr;
    // File, Exit: closes the window, as its close box does.
    QAction* mnuFileExit = nullptr;
    // The Help menu.
    QMenu* mnuHelp = nullptr;
    // Help, About: shows the About box.
    QAction* mnuHelpAbout = nullptr;
};

} // namespace kelvarin
