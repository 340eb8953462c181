// The main window as it opens: places and sizes, texts, menus, initial state,
// and that every fixed text fits whole in its box with the default font.

#include "support/editor_fixture.h"
#include "support/image_cell_probe.h"
#include "ui/main_window/tile_info_text.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/progress_bar.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Names the controls that must stay hidden until a level file is opened. ProgressBar1 is left out
// because it is expected to show from the start. The cell names run from Image1(0) to
// Image1(kTilesPerLevel - 1).
QStringList EditingControlNames()
{
    QStringList names{"Label1", "Label2", "Label3", "Label4", "List1", "Command1"};
    for (int i = 0; i < kTilesPerLevel; ++i)
        names << QStringLiteral("Image1(%1)").arg(i);
    return names;
}

} // namespace

// Each test builds its own EditorFixture, so a file opened or a label changed in one test cannot
// affect another. Qt Test finds the tests through the private slots and runs a test once for each
// row of the slot that has the same name plus "_data". A failed QVERIFY or QCOMPARE returns from
// the test function at once, so later lines may rely on what earlier ones checked.
class TestMainWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitEditorTests(); }

    void controlsLieAtTheirPlaces_data();
    void controlsLieAtTheirPlaces();
    void clientAreaIsTheWindowUnderTheMenuBar();
    void everyCellLiesOnTheGrid();
    void windowIsFixedWithMinimiseButNoMaximise();
    void atStartOnlyTheEmptyProgressBarShows_data();
    void atStartOnlyTheEmptyProgressBarShows();
    void menusCarryTheirCaptions();
    void levelListHoldsTheCatalogueWithNothingSelected();
    void levelListShowsExactlyOneEntry();
    void controlsCarryTheirTextsTooltipsAndColours();
    void listAndButtonLieOnTopWhereTheyOverlap();
    void focusGoesFromListToButtonOnly();
    void everyFixedTextFitsItsBox_data();
    void everyFixedTextFitsItsBox();
};

// The expected rectangles are relative to the client area, not to the window, so the height of the
// menu bar does not enter into them.
void TestMainWindowLayout::controlsLieAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Twips divided by 15.
    QTest::newRow("Label1") << "Label1" << QRect(0, 16, 145, 17);
    QTest::newRow("List1") << "List1" << QRect(8, 32, 121, 17);
    QTest::newRow("Label2") << "Label2" << QRect(0, 72, 169, 17);
    QTest::newRow("Label3") << "Label3" << QRect(272, 16, 137, 25);
    QTest::newRow("Label4") << "Label4" << QRect(296, 64, 73, 41);
    QTest::newRow("Command1") << "Command1" << QRect(296, 104, 73, 25);
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(0, 376, 433, 17);
    QTest::newRow("Image1(0)") << "Image1(0)" << QRect(8, 96, 16, 16);
    // The cells sampled are the ends of the first and last rows, 13 cells to a row. Index 12 is
    // row 0, column 12, so x = 8 + 16 * 12 = 200. Index 13 wraps to row 1, column 0, at x = 8 and
    // y = 96 + 16 = 112.
    QTest::newRow("Image1(12)") << "Image1(12)" << QRect(200, 96, 16, 16);
    QTest::newRow("Image1(13)") << "Image1(13)" << QRect(8, 112, 16, 16);
    QTest::newRow("Image1(130)") << "Image1(130)" << QRect(8, 256, 16, 16);
    QTest::newRow("Image1(142)") << "Image1(142)" << QRect(200, 256, 16, 16);
}

void TestMainWindowLayout::controlsLieAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    EditorFixture editor;
    // The lookup goes by object name through all descendants, so a control is found even if it is
    // not a direct child of the window.
    QWidget* control = editor.window().findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QWidget* client = editor.window().ClientArea();
    // This has to hold before the next line, because mapTo needs the client area to be an ancestor
    // of the control.
    QVERIFY(client->isAncestorOf(control));
    QCOMPARE(QRect(control->mapTo(client, QPoint(0, 0)), control->size()), pixels);
}

// The client area, in which the controls above are placed, is all of the
// window under the menu bar: its size follows the window's size (set from the
// stored placement), not the design.
void TestMainWindowLayout::clientAreaIsTheWindowUnderTheMenuBar()
{
    EditorFixture editor;
    const frmMain& window = editor.window();
    const int menuHeight = window.menuBar()->height();
    // Without this check, a menu bar of no height would let the comparison below pass with a
    // client area covering the whole window.
    QVERIFY(menuHeight > 0);
    QCOMPARE(window.menuBar()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(window.ClientArea()->geometry(), QRect(0, menuHeight, window.width(), window.height() - menuHeight));
}

// Walks the grid by row and column and checks that TileIndex, the index the cell itself holds and
// the cell's place on screen all agree. No file is open here, so the cells must hold no picture
// yet.
void TestMainWindowLayout::everyCellLiesOnTheGrid()
{
    EditorFixture editor;
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            const int index = TileIndex({TileRow{row}, TileColumn{column}});
            toolkit::ImageCell* cell = editor.cell(index);
            QVERIFY(cell);
            QCOMPARE(ImageCellProbe::Index(*cell), index);
            const QRect box(cell->mapTo(editor.window().ClientArea(), QPoint(0, 0)), cell->size());
            // Cells are 16 pixels square and touch each other, starting at (8, 96). Row 10, column
            // 12 gives 8 + 192 = 200 and 96 + 160 = 256.
            QCOMPARE(box, QRect(8 + 16 * column, 96 + 16 * row, 16, 16));
            QVERIFY(ImageCellProbe::Picture(*cell).isNull());
        }
    }
    // The loop looks cells up by index and would not notice surplus ones, so the total is checked
    // as well.
    QCOMPARE(editor.window().findChildren<toolkit::ImageCell*>().size(), kTilesPerLevel);
}

void TestMainWindowLayout::windowIsFixedWithMinimiseButNoMaximise()
{
    EditorFixture editor;
    frmMain& window = editor.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Kelvarin"));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
}

void TestMainWindowLayout::atStartOnlyTheEmptyProgressBarShows_data()
{
    QTest::addColumn<int>("idleMs");
    QTest::newRow("as the window shows") << 0;
    // The window readies itself for the first Open while idle, unseen.
    QTest::newRow("once the window has been idle") << 100;
}

void TestMainWindowLayout::atStartOnlyTheEmptyProgressBarShows()
{
    QFETCH(int, idleMs);
    EditorFixture editor;
    // qWait runs the event loop while it waits, so work the window does when idle can happen here.
    // A plain sleep would hold that work back, and the second row would test nothing new.
    QTest::qWait(idleMs);
    for (const QString& name : EditingControlNames()) {
        auto* control = editor.window().findChild<QWidget*>(name);
        // The null check comes first, so a missing control fails the test by name instead of
        // crashing it.
        QVERIFY2(control && !control->isVisible(), qPrintable(name));
    }
    toolkit::ProgressBar* bar = editor.progressBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    // The bar counts cell indexes, which start at 0, so its maximum is one less than the number of
    // cells.
    QCOMPARE(bar->maximum(), 142);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->orientation(), Qt::Horizontal);

    QVERIFY(editor.action("mnuFileOpen")->isEnabled());
    QVERIFY(!editor.action("mnuFileSaveAs")->isEnabled());
    QVERIFY(editor.action("mnuFileExit")->isEnabled());
    QVERIFY(editor.action("mnuHelpAbout")->isEnabled());

    // The editor state is untouched until a file is opened.
    QCOMPARE(editor.state.Levels, LevelGrid{});
    QCOMPARE(editor.state.CurrentLevel, 0);
    QCOMPARE(editor.state.CurrentRow, 0);
    QCOMPARE(editor.state.CurrentColumn, 0);
    // Merely showing the window must not ask for a file or put up a message.
    QVERIFY(editor.dialogs.fileRequests.isEmpty() && editor.dialogs.messages.isEmpty());
}

void TestMainWindowLayout::menusCarryTheirCaptions()
{
    EditorFixture editor;
    const QList<QAction*> bar = editor.window().menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    auto* file = editor.window().findChild<QMenu*>(QStringLiteral("mnuFile"));
    auto* help = editor.window().findChild<QMenu*>(QStringLiteral("mnuHelp"));
    QVERIFY(file && help);
    // Comparing the actions themselves ties each named menu to its position in the bar, which the
    // titles alone would not do.
    QCOMPARE(bar[0], file->menuAction());
    QCOMPARE(bar[1], help->menuAction());
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(help->title(), QStringLiteral("&Help"));

    // Turns a menu into a list of "name=caption" texts, so one comparison covers the number,
    // order, names and captions of its items. A separator, an item with a shortcut or a checkable
    // item becomes a marker text that matches no expected entry, so the comparison fails on it.
    auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->shortcut().isEmpty() || item->isCheckable())
                texts << QStringLiteral("<not a plain item>");
            else
                texts << item->objectName() + QLatin1Char('=') + item->text();
        }
        return texts;
    };
    QCOMPARE(captions(file), (QStringList{"mnuFileOpen=&Open...", "mnuFileSaveAs=Save &As...", "mnuFileExit=E&xit"}));
    // The About caption ends in a blank.
    QCOMPARE(captions(help), (QStringList{"mnuHelpAbout=&About "}));
}

void TestMainWindowLayout::levelListHoldsTheCatalogueWithNothingSelected()
{
    EditorFixture editor;
    QListWidget* list = editor.list();
    // Checked before any item is read: item() returns null for a row out of range, and item(38) is
    // the last row of 39.
    QCOMPARE(list->count(), 39);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Stage 1, Round 1"));
    QCOMPARE(list->item(5)->text(), QStringLiteral("Stages 1-4, Round 6"));
    QCOMPARE(list->item(38)->text(), QStringLiteral("Hidden battle F"));
    // Each entry carries a number one above its row: row 0 holds 1 and row 38 holds 39.
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), row + 1);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Sorting by text would move entries away from their catalogue rows and break the link between
    // row and number checked above.
    QVERIFY(!list->isSortingEnabled());
    QVERIFY(list->selectedItems().isEmpty());
}

void TestMainWindowLayout::levelListShowsExactlyOneEntry()
{
    EditorFixture editor;
    // The list is hidden until a file is open, and its visible rows can be judged only once it
    // shows.
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    QListWidget* list = editor.list();
    QVERIFY(list->isVisible());
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(list->verticalScrollBar()->isVisible());

    const QRect viewport = list->viewport()->rect();
    // The first, an inner and the last row. The last is the edge case: the scroll range must reach
    // far enough for row 38 to stand at the top with nothing below it.
    for (int top : {0, 7, 38}) {
        list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            // Intersecting is enough to count as shown, so even a sliver of a neighbouring entry
            // makes the list longer than one and fails the comparison.
            if (list->visualItemRect(list->item(row)).intersects(viewport))
                shown << list->item(row)->text();
        }
        QCOMPARE(shown, QStringList{list->item(top)->text()});
        QCOMPARE(list->visualItemRect(list->item(top)).top(), 0);
        // A row lower than the font would still be the one entry shown, but with its text cut off.
        QVERIFY(list->visualItemRect(list->item(top)).height() >= list->fontMetrics().height());
    }
}

void TestMainWindowLayout::controlsCarryTheirTextsTooltipsAndColours()
{
    EditorFixture editor;
    QCOMPARE(editor.label("Label1")->text(), QStringLiteral("Step 1:  Choose a level to edit."));
    QCOMPARE(editor.label("Label2")->text(), QStringLiteral("Step 2:  Select a tile from the map."));
    QCOMPARE(editor.label("Label3")->text(), QStringLiteral("Step 3:  Change the object number for the selected tile."));
    QCOMPARE(editor.label("Label4")->text(), QString());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        QLabel* label = editor.label(name);
        QVERIFY(label->wordWrap());
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(label->toolTip().isEmpty());
    }
    QCOMPARE(editor.label("Label4")->palette().color(QPalette::Window), QColor(0x00, 0x00, 0x40));
    QCOMPARE(editor.label("Label4")->palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0xFF));

    auto* button = editor.window().findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(button->text(), QStringLiteral("Change it!"));
    QVERIFY(!button->isDefault() && !button->autoDefault());
    QCOMPARE(button->toolTip(), QStringLiteral("Click to see a dialog box asking for a new object number."));
    QCOMPARE(editor.list()->toolTip(),
             QStringLiteral("Scroll to the desired level, then click on it to show its contents."));
    // The first, a middle and the last cell stand for the rest.
    for (int i : {0, 77, 142})
        QCOMPARE(editor.cell(i)->toolTip(), QStringLiteral("Click on a tile to see its object number."));

    // An empty tile information box shows as a dark blue box.
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    // Opening a file puts the description of the top-left tile in Label4, so the text is cleared
    // afterwards to get the empty box. The file must be open for the label to be visible in the
    // grab.
    editor.label("Label4")->setText(QString());
    const QImage shot = editor.Grab();
    // The sample point is the centre of Label4, which lies at (296, 64) and is 73 by 41 pixels.
    QCOMPARE(shot.pixelColor(296 + 36, 64 + 20), QColor(0x00, 0x00, 0x40));
}

void TestMainWindowLayout::listAndButtonLieOnTopWhereTheyOverlap()
{
    EditorFixture editor;
    // childAt passes over hidden widgets, so the controls must be showing before the overlap can
    // be probed.
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    QWidget* client = editor.window().ClientArea();
    // List1 begins one pixel above Label1's bottom, Command1 one above Label4's.
    QCOMPARE(editor.label("Label1")->geometry().bottom(), 32);
    // QRect::bottom() is top + height - 1, so Label1 ends at 16 + 17 - 1 = 32, the row where List1
    // starts. The point (60, 32) lies in both, and the list must be the one found.
    QCOMPARE(client->childAt(60, 32), editor.list());
    QCOMPARE(editor.label("Label4")->geometry().bottom(), 104);
    // The same probe for the other pair: Label4 ends at 64 + 41 - 1 = 104, the first row of
    // Command1.
    QCOMPARE(client->childAt(330, 104), editor.window().findChild<QPushButton*>(QStringLiteral("Command1")));
}

void TestMainWindowLayout::focusGoesFromListToButtonOnly()
{
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    QStringList chain;
    QWidget* widget = editor.list();
    // The focus chain is a ring that also holds widgets Tab never stops at. The walk starts at the
    // list, records it before moving on and ends on coming back to it.
    do {
        // Keeps the widgets Tab can really reach. The focus policy is a set of flags, so TabFocus
        // is tested as a bit and wider policies that include it count too.
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            editor.window().isAncestorOf(widget))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != editor.list());
    QCOMPARE(chain, (QStringList{"List1", "Command1"}));
}

void TestMainWindowLayout::everyFixedTextFitsItsBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << "Step 1:  Choose a level to edit.";
    QTest::newRow("Label2") << "Label2" << "Step 2:  Select a tile from the map.";
    QTest::newRow("Label3") << "Label3" << "Step 3:  Change the object number for the selected tile.";
    // The position is given as row, then column, while the text shows the column as X. This row
    // therefore reads X = 12, Y = 10, Object = 255, with the most digits each number can have.
    QTest::newRow("Label4, longest tile text") << "Label4" << TileInfoText({TileRow{10}, TileColumn{12}}, 255);
    // As many digits as the row above, but different ones: in a proportional font the width
    // depends on which digits appear, not just on how many.
    QTest::newRow("Label4, widest digits") << "Label4" << TileInfoText({TileRow{10}, TileColumn{10}}, 188);
    QTest::newRow("Command1") << "Command1" << "Change it!";
}

// A button's text is measured against the area its style leaves for contents. A label's text is
// measured for width and also painted, because a line may reach below the box as long as no ink
// does.
void TestMainWindowLayout::everyFixedTextFitsItsBox()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    EditorFixture editor;
    QWidget* control = editor.window().findChild<QWidget*>(name);
    QVERIFY(control);
    // No control has a font of its own.
    QVERIFY(!control->testAttribute(Qt::WA_SetFont));
    const QFontMetrics metrics(control->font());

    QRect box;
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        // initFrom copies the general widget state such as size and font metrics but not the
        // caption, which is set separately.
        option.initFrom(button);
        option.text = button->text();
        box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The text is centred in the box, so one that is too large sticks out on opposite sides
        // and the contains check catches it in either direction. TextShowMnemonic treats an "&" as
        // the button does.
        const QRect needed = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextShowMnemonic, text);
        QVERIFY2(box.contains(needed), qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                                      .arg(name).arg(needed.width()).arg(needed.height())
                                                      .arg(box.width()).arg(box.height())));
        return;
    }
    auto* label = qobject_cast<QLabel*>(control);
    QVERIFY(label);
    box = label->contentsRect();
    // Laid out as the label lays it out: wrapped at blanks within its width.
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    const QRect needed = metrics.boundingRect(box, flags, text);
    // Height is left out on purpose, since running past the bottom is judged by ink below.
    QVERIFY2(needed.width() <= box.width() && needed.top() >= box.top(),
             qPrintable(QStringLiteral("%1 needs %2 pixels across, has %3").arg(name).arg(needed.width()).arg(box.width())));
    // What falls below the box is cut off: it must hold no ink. (Two lines of
    // MS Sans Serif 8 are a pixel taller than Label3, and that last row of
    // the second line is blank.)
    QImage drawn(box.width(), std::max(needed.bottom(), box.bottom()) + 1, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and without the fill they could pass for ink.
    drawn.fill(Qt::white);
    {
        // The block ends the painter, so drawing is finished before the pixels are read.
        QPainter painter(&drawn);
        painter.setFont(control->font());
        painter.setPen(Qt::black);
        // Vertical positions match the label's own, so row y of the image is row y of the label.
        // The rectangle reaches the image's last row, leaving room for text that overflows the
        // box.
        painter.drawText(QRect(0, box.top(), box.width(), drawn.height() - box.top()), flags, text);
    }
    // Looks at the rows under the box. If the box ends at row 24 and the text at row 25, the image
    // is 26 rows high and row 25 alone is read. If the text ends inside the box, the loop does not
    // run.
    for (int y = box.bottom() + 1; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Anything but pure white counts as ink, including the grey edge of a smoothed letter.
            QVERIFY2(drawn.pixel(x, y) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("%1 needs %2 pixels down, has %3").arg(name).arg(needed.height()).arg(box.height())));
        }
    }
    // No word is broken inside: each fits the width on its own.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY(metrics.horizontalAdvance(word) <= box.width());
}

// Supplies main() and runs the slots. The class is declared in a source file, not a header, so its
// generated moc code has to be included after it.
QTEST_MAIN(TestMainWindowLayout)
#include "test_main_window_layout.moc"
