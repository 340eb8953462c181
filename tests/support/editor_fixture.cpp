/*
 * Drives one shown main window from a test by the same routes a user takes, with menu actions and
 * mouse clicks. A helper that leads to a dialog first queues the answer in the fake dialogs, then
 * triggers the action that asks for it. Widgets are found in the window by object name, so
 * renaming one there breaks the lookup here. Results are read back as colours in a grab of the
 * client area or as picture keys of the cells.
 */
#include "support/editor_fixture.h"

#include "support/image_cell_probe.h"
#include "support/picture_folder.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/file_paths.h"
#include "ui/toolkit/default_font.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/progress_bar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <stdexcept>

namespace kelvarin::testing {

void InitEditorTests()
{
    QStandardPaths::setTestModeEnabled(true);
    // Needs a QApplication made beforehand: with no instance, or a plain QCoreApplication, the
    // cast yields null.
    toolkit::ApplyToolkitDefaults(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

LevelGrid PatternLevelGrid()
{
    LevelGrid grid;
    for (int level = 0; level < kLevelCount; ++level) {
        // The shift of 11 makes neighbouring levels differ at each tile: tile 5 holds 5 on level 0
        // and 16 on level 1. A sum of 260 wraps to 4.
        for (int i = 0; i < kTilesPerLevel; ++i)
            grid(level, TilePosition::FromIndex(i)) = static_cast<ObjectNumber>((i + 11 * level) % 256);
    }
    return grid;
}

EditorFixture::EditorFixture()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    pictureDir_ = dir_.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictureDir_);
    WriteSolidPictures(pictureDir_);
    // Spelt as start-up spells it.
    state.PictureDir = qt_common::ToPictureDirectory(QDir::toNativeSeparators(pictureDir_));

    // The fakes are in place before the window is made, so a dialog asked for during its
    // construction is answered from the queues too.
    seam_ = std::make_unique<toolkit::ScopedDialogProvider>(dialogs);
    window_ = std::make_unique<frmMain>(state);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        throw std::runtime_error("the main window was not shown");
}

EditorFixture::~EditorFixture()
{
    // The window goes first, while the fakes, the state and the picture folder it was given still
    // exist.
    window_.reset();
    seam_.reset();
}

QString EditorFixture::WriteRom(const QString& name, const LevelGrid& levels, std::uint32_t seed) const
{
    const QString path = Path(name);
    WriteFileBytes(qt_common::ToFilesystemPath(path), MakeSyntheticRom(levels, seed));
    return path;
}

void EditorFixture::Open(const std::optional<QString>& name)
{
    // Queued before the trigger, because a request that meets an empty queue is cancelled and
    // counted as unexpected.
    dialogs.fileAnswers.push_back(name);
    action("mnuFileOpen")->trigger();
}

void EditorFixture::SaveAs(const std::optional<QString>& name)
{
    dialogs.fileAnswers.push_back(name);
    action("mnuFileSaveAs")->trigger();
}

void EditorFixture::ChooseLevel(int listRow)
{
    QListWidget* levels = list();
    QListWidgetItem* item = levels->item(listRow);
    // The click lands at viewport coordinates, so the row has to be scrolled into view before its
    // rectangle is taken.
    levels->scrollToItem(item);
    QTest::mouseClick(levels->viewport(), Qt::LeftButton, {}, levels->visualItemRect(item).center());
}

void EditorFixture::ChangeIt(const std::optional<QString>& answer)
{
    dialogs.textAnswers.push_back(answer);
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
}

void EditorFixture::ClickCell(int index) { QTest::mouseClick(cell(index), Qt::LeftButton, {}, QPoint(8, 8)); }

QLabel* EditorFixture::label(const char* name) const { return window_->findChild<QLabel*>(QLatin1String(name)); }

QListWidget* EditorFixture::list() const { return window_->findChild<QListWidget*>(QStringLiteral("List1")); }

toolkit::ImageCell* EditorFixture::cell(int index) const
{
    return window_->findChild<toolkit::ImageCell*>(QStringLiteral("Image1(%1)").arg(index));
}

toolkit::ProgressBar* EditorFixture::progressBar() const
{
    return window_->findChild<toolkit::ProgressBar*>(QStringLiteral("ProgressBar1"));
}

QAction* EditorFixture::action(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }

QImage EditorFixture::Grab() const { return window_->ClientArea()->grab().toImage(); }

QColor EditorFixture::CellColour(const QImage& grab, int index)
{
    const TilePosition tile = TilePosition::FromIndex(index);
    // The map starts at (8, 96) with 16-pixel cells, and the last 8 moves to the middle: column 2,
    // row 1 is read at (48, 120). These are image pixels, so the grab must be unscaled.
    return grab.pixelColor(8 + 16 * tile.column() + 8, 96 + 16 * tile.row() + 8);
}

QColor EditorFixture::ExpectedCellColour(int level, ObjectNumber objectNumber) const
{
    const auto name = TilePictureFileName(level, objectNumber);
    if (!name)
        return window_->ClientArea()->palette().color(QPalette::Window);
    return SolidPictureColour(QString::fromStdString(*name));
}

QList<qint64> EditorFixture::PictureKeys() const
{
    QList<qint64> keys;
    for (int i = 0; i < kTilesPerLevel; ++i)
        keys << ImageCellProbe::Picture(*cell(i)).cacheKey();
    return keys;
}

} // namespace kelvarin::testing
