// frmMain's controls, menus and their places. All places and sizes are given
// in twips, measured in the client area under the menu bar.

#include "ui/main_window/frm_main.h"

#include "core/pictures/level_catalogue.h"
#include "core/pictures/picture_set.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/open_windows.h"
#include "ui/toolkit/progress_bar.h"
#include "ui/toolkit/twips.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kelvarin {
namespace {

using toolkit::TwipsRect;

constexpr int kClientWidth = 6525;
constexpr int kClientHeight = 5880;
constexpr int kCellTwips = kTilePixels * kTwipsPerPixel; // 240
constexpr int kMapLeft = 120;
constexpr int kMapTop = 1440;

// The client area: a fixed design into which the controls are placed; they
// never move or resize with the window.
class ClientAreaWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return toolkit::TwipsSize(kClientWidth, kClientHeight); }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

QLabel* MakeLabel(QWidget* parent, const char* name, QRect box, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true); // opaque
    label->hide();
    return label;
}

} // namespace

frmMain::frmMain(EditorState& state, QWidget* parent)
    : QMainWindow(parent), state_(state)
{
    toolkit::TrackOpenWindows();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kelvarin"));
    // Fixed border, a system menu with minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    BuildMenus();
    BuildClientArea();
    setFixedSize(sizeHint());
}

frmMain::~frmMain() = default;

void frmMain::BuildMenus()
{
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, void (frmMain::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpen = addItem(mnuFile, "mnuFileOpen", QStringLiteral("&Open..."), &frmMain::mnuFileOpen_Click);
    mnuFileSaveAs = addItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Save &As..."), &frmMain::mnuFileSaveAs_Click);
    mnuFileSaveAs->setEnabled(false);
    mnuFileExit = addItem(mnuFile, "mnuFileExit", QStringLiteral("E&xit"), &frmMain::mnuFileExit_Click);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = addItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&About "), &frmMain::mnuHelpAbout_Click);
}

void frmMain::BuildClientArea()
{
    client_ = new ClientAreaWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    // Siblings made later lie on top: List1 overlaps Label1 and Command1
    // overlaps Label4 by one pixel, and the list and the button are on top.
    Label1 = MakeLabel(client_, "Label1", TwipsRect(0, 240, 2175, 255), QStringLiteral("Step 1:  Choose a level to edit."));

    List1 = new toolkit::ListBox(client_);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(TwipsRect(120, 480, 1815, 255));
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    List1->setToolTip(QStringLiteral("Scroll to the desired level, then click on it to show its contents."));
    for (const LevelCatalogueEntry& entry : LevelCatalogue) {
        auto* item = new QListWidgetItem(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())), List1);
        item->setData(Qt::UserRole, entry.itemData);
    }
    List1->hide();
    connect(List1, &toolkit::ListBox::entryChosen, this, &frmMain::List1_Click);

    Label2 = MakeLabel(client_, "Label2", TwipsRect(0, 1080, 2535, 255), QStringLiteral("Step 2:  Select a tile from the map."));

    // The map's cells lie in a box of their own that covers the grid exactly
    // and paints all their pictures at once: repainting the progress bar
    // while a level is drawn then need not walk past the 143 cells.
    auto* map = new toolkit::ImageCellBoard(client_);
    map->setObjectName(QStringLiteral("Map"));
    map->setGeometry(TwipsRect(kMapLeft, kMapTop, kCellTwips * kColumnCount, kCellTwips * kRowCount));
    for (int index = 0; index < kTilesPerLevel; ++index) {
        auto* cell = new toolkit::ImageCell(index, map);
        cell->setObjectName(QStringLiteral("Image1(%1)").arg(index));
        const TilePosition tile = TilePosition::FromIndex(index);
        cell->setGeometry(TwipsRect(kCellTwips * tile.column(), kCellTwips * tile.row(), kCellTwips, kCellTwips));
        cell->setToolTip(QStringLiteral("Click on a tile to see its object number."));
        cell->hide();
        connect(cell, &toolkit::ImageCell::clicked, this, &frmMain::Image1_Click);
        Image1[static_cast<std::size_t>(index)] = cell;
    }

    Label3 = MakeLabel(client_, "Label3", TwipsRect(4080, 240, 2055, 375),
                       QStringLiteral("Step 3:  Change the object number for the selected tile."));

    Label4 = MakeLabel(client_, "Label4", TwipsRect(4440, 960, 1095, 615), QString());
    QPalette tileInfo = Label4->palette();
    tileInfo.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    tileInfo.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0xFF));
    Label4->setPalette(tileInfo);

    Command1 = new QPushButton(QStringLiteral("Change it!"), client_);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(4440, 1560, 1095, 375));
    Command1->setToolTip(QStringLiteral("Click to see a dialog box asking for a new object number."));
    Command1->setAutoDefault(false); // Enter and Escape do not press it
    Command1->setDefault(false);
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);

    ProgressBar1 = new toolkit::ProgressBar(client_);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(TwipsRect(0, 5640, 6495, 255));
    ProgressBar1->setRange(0, kTilesPerLevel - 1);
    ProgressBar1->setValue(0);

    setTabOrder(List1, Command1);
}

} // namespace kelvarin
