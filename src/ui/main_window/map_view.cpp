// The map view: drawing a level into the cells, the selected tile and its
// description, choosing a level, and "Change it!".

#include "ui/main_window/frm_main.h"

#include "core/pictures/level_catalogue.h"
#include "core/pictures/tile_picture_path.h"
#include "core/formats/object_number_answer.h"
#include "qt_common/picture_loading.h"
#include "ui/main_window/tile_info_text.h"
#include "ui/toolkit/busy_pointer.h"
#include "ui/toolkit/dialog_seam.h"
#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/progress_bar.h"

#include <QLabel>

namespace kelvarin {

using toolkit::MessageIcon;
using qt_common::PictureLoadError;

void frmMain::DrawLevel()
{
    toolkit::SetBusyPointer(*this, true);
    ProgressBar1->SetValueAndRepaint(ProgressBar1->minimum());
    try {
        // The selected tile's row and column are the redraw's own counters.
        for (state_.CurrentRow = 0; state_.CurrentRow < kRowCount; ++state_.CurrentRow) {
            for (state_.CurrentColumn = 0; state_.CurrentColumn < kColumnCount; ++state_.CurrentColumn) {
                const TilePosition tile = SelectedTile();
                DrawTile(tile);
                ProgressBar1->SetValueAndRepaint(TileIndex(tile));
            }
        }
    } catch (...) {
        // A redraw that stops early still leaves a usable window: the bar
        // empty, the default pointer, and a selected tile that Label4 shows.
        FinishDrawLevel();
        throw;
    }
    FinishDrawLevel();
}

void frmMain::FinishDrawLevel()
{
    state_.CurrentColumn = 0;
    state_.CurrentRow = 0;
    // Label4's new text goes to the display with the bar's return to empty,
    // in one paint, rather than in a paint of its own after the redraw.
    ShowTileInfo(SelectedTile());
    ProgressBar1->SetValueAndRepaint(ProgressBar1->minimum());
    toolkit::SetBusyPointer(*this, false);
}

TilePosition frmMain::SelectedTile() const
{
    return {TileRow{state_.CurrentRow}, TileColumn{state_.CurrentColumn}};
}

void frmMain::DrawTile(TilePosition tile)
{
    toolkit::ImageCell& cell = *Image1[static_cast<std::size_t>(TileIndex(tile))];
    const ObjectNumber objectNumber = state_.Levels(state_.CurrentLevel, tile);
    const auto path = TilePicturePath(state_.PictureDir, state_.CurrentLevel, objectNumber);
    if (path)
        cell.SetPicture(qt_common::LoadPicture(*path));
    else
        cell.ClearPicture();
}

void frmMain::ShowTileInfo(TilePosition tile)
{
    Label4->setText(TileInfoText(tile, state_.Levels(state_.CurrentLevel, tile)));
}

void frmMain::TellPictureNotLoaded(const PictureLoadError& failure)
{
    toolkit::ShowMessageBox(this,
                            QStringLiteral("The tile picture \"%1\" could not be loaded: %2.")
                                .arg(failure.path(), failure.reason()),
                            QStringLiteral("Picture not loaded"), MessageIcon::Warning);
}

void frmMain::List1_Click()
{
    toolkit::RunGuarded(this, [this] {
        const QList<QListWidgetItem*> selected = List1->selectedItems();
        if (selected.isEmpty())
            return;
        const int level = LevelOfItemData(selected.first()->data(Qt::UserRole).toInt());
        if (level < 0 || level >= kLevelCount)
            return;
        state_.CurrentLevel = static_cast<std::uint8_t>(level);
        try {
            DrawLevel();
        } catch (const PictureLoadError& failure) {
            TellPictureNotLoaded(failure);
        }
    });
}

void frmMain::Image1_Click(int index)
{
    toolkit::RunGuarded(this, [this, index] {
        if (index < 0 || index >= kTilesPerLevel)
            return;
        const TilePosition tile = TilePosition::FromIndex(index);
        state_.CurrentRow = static_cast<std::uint8_t>(tile.row());
        state_.CurrentColumn = static_cast<std::uint8_t>(tile.column());
        ShowTileInfo(tile);
    });
}

void frmMain::Command1_Click()
{
    toolkit::RunGuarded(this, [this] {
        const TilePosition selected = SelectedTile();
        ObjectNumber& tile = state_.Levels(state_.CurrentLevel, selected);

        const QString answer = toolkit::InputBox(this, QStringLiteral("Please enter a number between 0 and 255."),
                                                 QStringLiteral("Change object"), QString::number(tile));
        const QByteArray answerText = answer.toUtf8();
        const ObjectNumberAnswer read = ReadObjectNumberAnswer(std::string_view(answerText.constData(),
                                                                                std::size_t(answerText.size())));
        switch (read.verdict) {
        case AnswerVerdict::Empty:
            return;
        case AnswerVerdict::NotANumber:
        case AnswerVerdict::OutOfRange:
            toolkit::ShowMessageBox(this, QStringLiteral("Invalid entry.  Change cancelled."), QStringLiteral("Error"),
                                    MessageIcon::Warning);
            return;
        case AnswerVerdict::Accepted:
            break;
        }

        tile = read.value;
        try {
            DrawTile(selected);
        } catch (const PictureLoadError& failure) {
            // The number is stored; the box shows it even though its picture
            // could not be drawn.
            ShowTileInfo(selected);
            TellPictureNotLoaded(failure);
            return;
        }
        ShowTileInfo(selected);
    });
}

} // namespace kelvarin
