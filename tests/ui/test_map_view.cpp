// The map view: a level drawn cell by cell, the progress bar and busy pointer
// while it draws, choosing levels, clicking cells, "Change it!", and pictures
// that cannot be loaded.

#include "support/editor_fixture.h"
#include "core/pictures/tile_picture_path.h"
#include "ui/main_window/tile_info_text.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/progress_bar.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <type_traits>

using namespace kelvarin;
using namespace kelvarin::testing;
using toolkit::MessageIcon;

// The map procedures take a tile position: a column and a row given as two
// bare numbers, in either order, do not compile.
static_assert(std::is_invocable_v<decltype(&frmMain::DrawTile), frmMain&, TilePosition>);
static_assert(!std::is_invocable_v<decltype(&frmMain::DrawTile), frmMain&, int, int>);
static_assert(!std::is_invocable_v<decltype(&frmMain::ShowTileInfo), frmMain&, int, int>);
static_assert(!std::is_invocable_v<decltype(TileInfoText), int, int, ObjectNumber>);

namespace {

// What the progress bar looks like each time it is painted during a redraw:
// its value, the window's pointer, and the last cell drawn anew by then.
struct BarPaint {
    int value;
    Qt::CursorShape pointer;
    int lastDrawn;
};

class RedrawRecorder : public QObject {
public:
    explicit RedrawRecorder(EditorFixture& editor) : editor_(editor), before_(editor.PictureKeys())
    {
        editor.progressBar()->installEventFilter(this);
    }
    QList<BarPaint> paints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The last cell whose picture changed (cells without a picture
            // before and after show no change).
            const QList<qint64> now = editor_.PictureKeys();
            int lastDrawn = -1;
            for (int i = 0; i < now.size(); ++i) {
                if (now[i] != before_[i])
                    lastDrawn = i;
            }
            paints.append({editor_.progressBar()->value(), editor_.window().cursor().shape(), lastDrawn});
        }
        return false;
    }

private:
    EditorFixture& editor_;
    QList<qint64> before_;
};

// Checks every cell of a grab against the level's tiles.
void VerifyMapShowsLevel(EditorFixture& editor, int level)
{
    const QImage shot = editor.Grab();
    for (int i = 0; i < kTilesPerLevel; ++i) {
        const TilePosition tile = TilePosition::FromIndex(i);
        const ObjectNumber n = editor.state.Levels(level, tile);
        const QColor expected = editor.ExpectedCellColour(level, n);
        // The middle and two corners of the cell.
        const int left = 8 + 16 * tile.column();
        const int top = 96 + 16 * tile.row();
        for (QPoint p : {QPoint(left + 8, top + 8), QPoint(left, top), QPoint(left + 15, top + 15)}) {
            QVERIFY2(shot.pixelColor(p) == expected,
                     qPrintable(QStringLiteral("level %1, cell %2 (object %3)").arg(level).arg(i).arg(n)));
        }
    }
}

QString TileText(const EditorFixture& editor, TilePosition tile)
{
    return TileInfoText(tile, editor.state.Levels(editor.state.CurrentLevel, tile));
}

} // namespace

class TestMapView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitEditorTests(); }

    void choosingALevelDrawsItCellByCell_data();
    void choosingALevelDrawsItCellByCell();
    void redrawShowsProgressAndBusyPointer_data();
    void redrawShowsProgressAndBusyPointer();
    void clickingACellDescribesIt_data();
    void clickingACellDescribesIt();
    void changeIt_data();
    void changeIt();
    void changeAfterChoosingALevelGoesToItsTopLeftTile();
    void pictureThatCannotBeLoadedIsReportedOnce_data();
    void pictureThatCannotBeLoadedIsReportedOnce();
    void picturesAreReadAfreshOnEveryDraw();
};

void TestMapView::choosingALevelDrawsItCellByCell_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("stage 1, round 1 (set A)") << 0;
    QTest::newRow("stage 1, round 5 (BONUS)") << 4;
    QTest::newRow("stages 1-4, round 6 (F)") << 5;
    QTest::newRow("stage 3, round 2 (C)") << 12;
    QTest::newRow("stage 5, round 6 (BOSS)") << 26;
    QTest::newRow("hidden battle F") << 38;
}

void TestMapView::choosingALevelDrawsItCellByCell()
{
    QFETCH(int, level);
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    editor.ClickCell(100);

    editor.ChooseLevel(level);
    QCOMPARE(editor.list()->selectedItems().size(), 1);
    QCOMPARE(editor.state.CurrentLevel, level);
    VerifyMapShowsLevel(editor, level);
    // The top-left tile is selected and described.
    QCOMPARE(editor.state.CurrentRow, 0);
    QCOMPARE(editor.state.CurrentColumn, 0);
    QCOMPARE(editor.label("Label4")->text(), TileText(editor, {TileRow{0}, TileColumn{0}}));
    QCOMPARE(editor.progressBar()->value(), 0);
    QVERIFY(editor.dialogs.messages.isEmpty());
}

void TestMapView::redrawShowsProgressAndBusyPointer_data()
{
    // How far the bar's clock moves each time it is read: a redraw whose
    // every cell takes a frame, and one that finishes within a frame.
    QTest::addColumn<bool>("slow");
    QTest::newRow("a frame per cell") << true;
    QTest::newRow("within one frame") << false;
}

void TestMapView::redrawShowsProgressAndBusyPointer()
{
    QFETCH(bool, slow);
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    toolkit::ProgressBar& bar = *editor.progressBar();
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    const std::chrono::nanoseconds step = slow ? bar.FrameTime() : std::chrono::nanoseconds(0);
    bar.SetClock([&now, step] { return now += step; });
    QSignalSpy values(&bar, &QProgressBar::valueChanged);
    RedrawRecorder recorder(editor);

    editor.ChooseLevel(7);

    // The bar goes 0 (unchanged from the start), 1 ... 142, and back to 0.
    QList<int> expected;
    for (int v = 1; v <= 142; ++v)
        expected << v;
    expected << 0;
    QList<int> signalled;
    for (const QList<QVariant>& change : values)
        signalled << change.first().toInt();
    QCOMPARE(signalled, expected);

    // What is on screen while the redraw runs: each value painted right after
    // its cell was drawn, all under the busy pointer. When every cell takes a
    // frame, every value shows; within one frame, the full bar and the empty
    // bar.
    QList<int> painted;
    for (const BarPaint& paint : recorder.paints) {
        if (painted.isEmpty() || painted.last() != paint.value)
            painted << paint.value;
        if (paint.value > 0) {
            QVERIFY(paint.lastDrawn <= paint.value);
            const ObjectNumber n = editor.state.Levels(7, TilePosition::FromIndex(paint.value));
            if (TilePictureFileName(7, n))
                QCOMPARE(paint.lastDrawn, paint.value);
            QCOMPARE(paint.pointer, Qt::WaitCursor);
        }
    }
    QCOMPARE(painted.mid(0, 143), slow ? expected : (QList<int>{142, 0}));
    QCOMPARE(editor.window().cursor().shape(), Qt::ArrowCursor);
}

void TestMapView::clickingACellDescribesIt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("Image1(0)") << 0 << 0 << 0;
    QTest::newRow("Image1(12)") << 12 << 12 << 0;
    QTest::newRow("Image1(13)") << 13 << 0 << 1;
    QTest::newRow("Image1(77)") << 77 << 12 << 5;
    QTest::newRow("Image1(130)") << 130 << 0 << 10;
    QTest::newRow("Image1(142)") << 142 << 12 << 10;
}

void TestMapView::clickingACellDescribesIt()
{
    QFETCH(int, index);
    QFETCH(int, x);
    QFETCH(int, y);
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    editor.ChooseLevel(3);
    const QList<qint64> pictures = editor.PictureKeys();
    const QImage before = editor.Grab();

    editor.ClickCell(index);
    QCOMPARE(editor.state.CurrentColumn, x);
    QCOMPARE(editor.state.CurrentRow, y);
    const int object = (index + 11 * 3) % 256;
    QCOMPARE(editor.label("Label4")->text(),
             QStringLiteral("Current tile:     X = %1  Y = %2  Object = %3").arg(x).arg(y).arg(object));
    // Nothing is redrawn and no cell is marked.
    QCOMPARE(editor.PictureKeys(), pictures);
    const QRect map(8, 96, 208, 176);
    QCOMPARE(editor.Grab().copy(map), before.copy(map));
}

void TestMapView::changeIt_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("stored"); // -1: nothing changes
    QTest::addColumn<bool>("warned");

    auto row = [](const char* tag, std::optional<QString> answer, int stored, bool warned) {
        QTest::newRow(tag) << answer << stored << warned;
    };
    row("0", "0", 0, false);
    row("255", "255", 255, false);
    row("256", "256", -1, true);
    row("-1", "-1", -1, true);
    row("12.5", "12.5", 12, false);
    row("13.5", "13.5", 14, false);
    row("0.5", "0.5", 0, false);
    row("254.5", "254.5", 254, false);
    row("255.4", "255.4", -1, true);
    row("-0.3", "-0.3", -1, true);
    row("blanks around 7", " 7 ", 7, false);
    row("a tile with a picture: 30", "30", 30, false);
    row("OK on an empty field", QString(), -1, false);
    row("Cancel", std::nullopt, -1, false);
    row("letters", "abc", -1, true);
    row("exponent 1e2", "1e2", -1, true);
    row("blanks only", "   ", -1, true);
}

void TestMapView::changeIt()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, stored);
    QFETCH(bool, warned);

    // Tile X = 7, Y = 1 (cell 20) of level 0 holds 7.
    LevelGrid levels = PatternLevelGrid();
    levels(0, {TileRow{1}, TileColumn{7}}) = 7;
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", levels));
    editor.ClickCell(20);
    const LevelGrid gridBefore = editor.state.Levels;
    const QList<qint64> picturesBefore = editor.PictureKeys();
    const QString textBefore = editor.label("Label4")->text();

    editor.ChangeIt(answer);

    QCOMPARE(editor.dialogs.textRequests.size(), 1);
    QCOMPARE(editor.dialogs.textRequests[0].prompt, QStringLiteral("Please enter a number between 0 and 255."));
    QCOMPARE(editor.dialogs.textRequests[0].title, QStringLiteral("Change object"));
    QCOMPARE(editor.dialogs.textRequests[0].startText, QStringLiteral("7"));

    if (warned) {
        QCOMPARE(editor.dialogs.messages.size(), 1);
        QCOMPARE(editor.dialogs.messages[0].text, QStringLiteral("Invalid entry.  Change cancelled."));
        QCOMPARE(editor.dialogs.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(editor.dialogs.messages[0].icon, MessageIcon::Warning);
    } else {
        QVERIFY(editor.dialogs.messages.isEmpty());
    }
    // The selection stays on the tile.
    QCOMPARE(editor.state.CurrentColumn, 7);
    QCOMPARE(editor.state.CurrentRow, 1);

    if (stored < 0) {
        QCOMPARE(editor.state.Levels, gridBefore);
        QCOMPARE(editor.PictureKeys(), picturesBefore);
        QCOMPARE(editor.label("Label4")->text(), textBefore);
        return;
    }
    LevelGrid expected = gridBefore;
    expected(0, {TileRow{1}, TileColumn{7}}) = static_cast<ObjectNumber>(stored);
    QCOMPARE(editor.state.Levels, expected);
    QCOMPARE(editor.label("Label4")->text(), QStringLiteral("Current tile:     X = 7  Y = 1  Object = %1").arg(stored));
    // Only the changed cell is drawn again, with its new picture.
    const QList<qint64> picturesAfter = editor.PictureKeys();
    for (int i = 0; i < kTilesPerLevel; ++i) {
        if (i != 20)
            QCOMPARE(picturesAfter[i], picturesBefore[i]);
    }
    QCOMPARE(EditorFixture::CellColour(editor.Grab(), 20),
             editor.ExpectedCellColour(0, static_cast<ObjectNumber>(stored)));
    QCOMPARE(editor.progressBar()->value(), 0);
}

void TestMapView::changeAfterChoosingALevelGoesToItsTopLeftTile()
{
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    editor.ClickCell(50);
    editor.ChooseLevel(9);
    const ObjectNumber topLeft = editor.state.Levels(9, {TileRow{0}, TileColumn{0}});
    editor.ChangeIt(QStringLiteral("80"));
    QCOMPARE(editor.dialogs.textRequests.last().startText, QString::number(topLeft));
    QCOMPARE(editor.state.Levels(9, {TileRow{0}, TileColumn{0}}), 80);
    QCOMPARE(editor.state.Levels(9, {TileRow{3}, TileColumn{11}}), PatternLevelGrid()(9, {TileRow{3}, TileColumn{11}}));
    QCOMPARE(editor.label("Label4")->text(), QStringLiteral("Current tile:     X = 0  Y = 0  Object = 80"));
}

void TestMapView::pictureThatCannotBeLoadedIsReportedOnce_data()
{
    QTest::addColumn<QString>("route"); // "list", "change", "open"
    QTest::addColumn<bool>("missing");  // else unreadable
    QTest::newRow("level list, missing picture") << "list" << true;
    QTest::newRow("level list, unreadable picture") << "list" << false;
    QTest::newRow("change it, missing picture") << "change" << true;
    QTest::newRow("change it, unreadable picture") << "change" << false;
    QTest::newRow("open, missing picture") << "open" << true;
}

void TestMapView::pictureThatCannotBeLoadedIsReportedOnce()
{
    QFETCH(QString, route);
    QFETCH(bool, missing);

    // Cells 40 and 90 of level 11 show C25; level 0 shows A25 there (and in
    // cell 25, which holds 25 already).
    LevelGrid levels = PatternLevelGrid();
    levels(11, TilePosition::FromIndex(40)) = 25;
    levels(11, TilePosition::FromIndex(90)) = 25;
    levels(0, TilePosition::FromIndex(40)) = 25; // A25, for the Open route
    levels(0, TilePosition::FromIndex(90)) = 25;
    EditorFixture editor;
    const QString rom = editor.WriteRom("levels.smc", levels);
    editor.Open(rom);
    editor.ChooseLevel(11);
    QVERIFY(editor.dialogs.messages.isEmpty());

    const QString broken = QDir(editor.PictureDir()).filePath(route == "open" ? "A25.bmp" : "C25.bmp");
    if (missing) {
        QVERIFY(QFile::remove(broken));
    } else {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("BM not a bitmap");
    }
    editor.ClickCell(5);
    const LevelGrid gridBefore = editor.state.Levels;

    if (route == "list") {
        editor.ChooseLevel(12);
        editor.ChooseLevel(11);
    } else if (route == "change") {
        editor.ChangeIt(QStringLiteral("25"));
    } else {
        editor.Open(rom);
    }

    // Told once, naming the file; the program goes on.
    QCOMPARE(editor.dialogs.messages.size(), 1);
    QCOMPARE(editor.dialogs.messages[0].icon, MessageIcon::Warning);
    QVERIFY2(editor.dialogs.messages[0].text.contains(QDir::toNativeSeparators(broken)),
             qPrintable(editor.dialogs.messages[0].text));
    QVERIFY(editor.window().isVisible());
    QCOMPARE(editor.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(editor.progressBar()->value(), 0);

    if (route == "change") {
        // The number is stored and described, on the tile that stays selected.
        LevelGrid expected = gridBefore;
        expected(11, {TileRow{0}, TileColumn{5}}) = 25;
        QCOMPARE(editor.state.Levels, expected);
        QCOMPARE(editor.state.CurrentColumn, 5);
        QCOMPARE(editor.label("Label4")->text(), QStringLiteral("Current tile:     X = 5  Y = 0  Object = 25"));
        return;
    }
    // The redraw stopped at the cell; the selected tile is the top-left one
    // and the box describes it.
    QCOMPARE(editor.state.Levels, route == "open" ? levels : gridBefore);
    QCOMPARE(editor.state.CurrentRow, 0);
    QCOMPARE(editor.state.CurrentColumn, 0);
    QCOMPARE(editor.label("Label4")->text(), TileText(editor, {TileRow{0}, TileColumn{0}}));
    // The cells before the broken one show the level.
    const QImage shot = editor.Grab();
    const int level = editor.state.CurrentLevel;
    const std::string brokenName = QFileInfo(broken).fileName().toStdString();
    int firstBroken = 0;
    while (TilePictureFileName(level, editor.state.Levels(level, TilePosition::FromIndex(firstBroken))) !=
           brokenName)
        ++firstBroken;
    QVERIFY(firstBroken > 0);
    for (int i = 0; i < firstBroken; ++i) {
        QCOMPARE(EditorFixture::CellColour(shot, i),
                 editor.ExpectedCellColour(level, editor.state.Levels(level, TilePosition::FromIndex(i))));
    }

    // With the picture back, the next redraw completes.
    QVERIFY(!QFile::exists(broken) || QFile::remove(broken));
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QVERIFY(picture.save(broken, "BMP"));
    // Choosing the level already selected in the list draws it again.
    editor.ChooseLevel(level == 0 ? 0 : 11);
    QCOMPARE(editor.dialogs.messages.size(), 1);
    QCOMPARE(EditorFixture::CellColour(editor.Grab(), 90), QColor(Qt::red));
}

void TestMapView::picturesAreReadAfreshOnEveryDraw()
{
    EditorFixture editor;
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    // Tile 3 of level 0 holds 3: COMMON3.
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(QColor(0x11, 0x22, 0x33));
    QVERIFY(picture.save(QDir(editor.PictureDir()).filePath("COMMON3.bmp"), "BMP"));
    editor.ChooseLevel(0);
    QCOMPARE(EditorFixture::CellColour(editor.Grab(), 3), QColor(0x11, 0x22, 0x33));
}

QTEST_MAIN(TestMapView)
#include "test_map_view.moc"
