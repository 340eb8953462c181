#pragma once

// One editor as the program runs it: editor state, a shown main window, a
// picture folder of solid colours and fake dialogs, all in a temporary folder.

#include "support/fake_dialogs.h"
#include "core/level/editor_state.h"
#include "core/level/level_grid.h"
#include "support/synthetic_rom.h"
#include "ui/main_window/frm_main.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

class QAction;
class QLabel;
class QListWidget;

namespace kelvarin::toolkit {
class ImageCell;
class ProgressBar;
} // namespace kelvarin::toolkit

namespace kelvarin::testing {

// Applies the program's toolkit defaults and keeps the tests out of the
// user's own settings.
void InitEditorTests();

// A grid whose tile i of level L holds (i + 11 L) mod 256, so each level
// mixes tiles with pictures and tiles without.
LevelGrid PatternLevelGrid();

class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString PictureDir() const { return pictureDir_; }
    // Writes a synthetic ROM image with these levels; gives its path.
    QString WriteRom(const QString& name, const LevelGrid& levels, std::uint32_t seed = 1) const;

    // File, Open... with the dialog answering this name (nothing for Cancel).
    void Open(const std::optional<QString>& name);
    void SaveAs(const std::optional<QString>& name);
    // Chooses a level in the list as a user does, with the mouse.
    void ChooseLevel(int listRow);
    // "Change it!" with the text dialog answering this (nothing for Cancel).
    void ChangeIt(const std::optional<QString>& answer);
    void ClickCell(int index);

    frmMain& window() { return *window_; }
    EditorState state;
    FakeDialogs dialogs;

    QLabel* label(const char* name) const;
    QListWidget* list() const;
    toolkit::ImageCell* cell(int index) const;
    toolkit::ProgressBar* progressBar() const;
    QAction* action(const char* name) const;

    // The client area as it shows on screen.
    QImage Grab() const;
    // The colour at the middle of a cell in a grab.
    static QColor CellColour(const QImage& grab, int index);
    // The colour a cell shows for a tile of the level: its picture's, or the
    // window's background for a tile without a picture.
    QColor ExpectedCellColour(int level, ObjectNumber objectNumber) const;
    // The identity of each cell's picture, to tell which cells were drawn.
    QList<qint64> PictureKeys() const;

private:
    QTemporaryDir dir_;
    QString pictureDir_;
    std::unique_ptr<toolkit::ScopedDialogProvider> seam_;
    std::unique_ptr<frmMain> window_;
};

} // namespace kelvarin::testing
