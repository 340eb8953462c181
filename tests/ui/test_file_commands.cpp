// File, Open..., Save As... and Exit, through the dialog seam and real files.

#include "support/editor_fixture.h"
#include "core/level/rom_image.h"
#include "qt_common/file_paths.h"
#include "support/rom_image_race.h"
#include "ui/main_window/tile_info_text.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/progress_bar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include <filesystem>
#include <system_error>

using namespace kelvarin;
using namespace kelvarin::testing;
using toolkit::FileDialogKind;
using toolkit::MessageIcon;
namespace fs = std::filesystem;

namespace {

constexpr TilePosition kTopLeft(TileRow{0}, TileColumn{0});

const QString kNotRecognised = QStringLiteral("This file is not recognized as Panic in Nakayoshi World.");

// The wrong files both commands refuse.
enum class WrongFile { Headerless, WrongTitle, Empty, OneByteLong, Missing, Directory };

// Gives the same path for each kind; for Missing nothing is made there. Headerless, WrongTitle and
// OneByteLong start from a valid image and break one thing, so that each refusal can be put down
// to that one.
QString MakeWrongFile(const EditorFixture& editor, WrongFile kind)
{
    const QString path = editor.Path(QStringLiteral("wrong.smc"));
    const fs::path file = qt_common::ToFilesystemPath(path);
    Bytes rom = MakeSyntheticRom(PatternLevelGrid(), 5);
    switch (kind) {
    case WrongFile::Headerless:
        // Taking 512 of the 524,800 bytes leaves 524,288, and everything behind them, the title
        // and the level block included, moves down by 512.
        rom.erase(rom.begin(), rom.begin() + 512);
        WriteFileBytes(file, rom);
        break;
    case WrongFile::WrongTitle:
        // The length stays right, so the title alone has to cause the refusal.
        OverwriteTitle(rom, "SFC PANIC IN NAKAYOSU");
        WriteFileBytes(file, rom);
        break;
    case WrongFile::Empty:
        WriteFileBytes(file, {});
        break;
    case WrongFile::OneByteLong:
        rom.push_back(0);
        WriteFileBytes(file, rom);
        break;
    case WrongFile::Missing:
        break;
    case WrongFile::Directory:
        QDir().mkpath(path);
        break;
    }
    return path;
}

// Gives no bytes for an empty path, a missing file or a directory, so that comparisons of before
// and after also work in the rows that have no file to read.
Bytes BytesOf(const QString& path)
{
    const fs::path file = qt_common::ToFilesystemPath(path);
    return fs::is_regular_file(file) ? ReadFileBytes(file) : Bytes{};
}

// Everything the user could see change in the editor.
struct EditorSnapshot {
    LevelGrid levels;
    int level, row, column;
    QString tileText;
    // The pointers are compared, not the texts: two snapshots are equal only while the list still
    // holds the very same items.
    QList<QListWidgetItem*> listSelection;
    bool saveAsEnabled;
    // Asked of cell 0 alone, which stands for the whole map.
    bool mapVisible;
    QImage map;

    // The values have to follow the order of the members, since this is aggregate initialisation.
    // They are copies, so a snapshot keeps its contents while the editor goes on changing.
    static EditorSnapshot Of(EditorFixture& editor)
    {
        return {editor.state.Levels,
                editor.state.CurrentLevel,
                editor.state.CurrentRow,
                editor.state.CurrentColumn,
                editor.label("Label4")->text(),
                editor.list()->selectedItems(),
                editor.action("mnuFileSaveAs")->isEnabled(),
                editor.cell(0)->isVisible(),
                editor.Grab()};
    }
    // The defaulted comparison takes in each member, so one added later counts as well. For the
    // map it compares the contents of the images, which makes a single changed pixel in the grab
    // enough to fail a test.
    bool operator==(const EditorSnapshot&) const = default;
};

// Records the order in which the editing controls appear and Save As is
// enabled.
// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    // Counting starts here; paints the widgets had earlier are not known to it.
    explicit PaintCounter(const QList<QWidget*>& watched)
    {
        for (QWidget* widget : watched)
            widget->installEventFilter(this);
    }
    // A widget has no entry before its first paint. value() gives 0 for it, and two tables also
    // differ when a widget has been added to one of them.
    QHash<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // False passes the event on to the widget; true would swallow it, and the widget would not
        // be painted.
        return false;
    }
};

// Brings two sources into one list: the Show events that reach the event filter and the changed
// signal of the Save As action. The position of Save As among the controls can be checked only
// because both append to the same order.
class RevealRecorder : public QObject {
public:
    explicit RevealRecorder(EditorFixture& editor)
    {
        // findChildren goes through the whole tree. The test keeps the map cells, however deeply
        // they are nested, and the direct children of the client area; inner parts, such as the
        // viewport of the list, are left out, or their names would turn up in the order.
        for (QWidget* control : editor.window().ClientArea()->findChildren<QWidget*>()) {
            if (control->objectName().startsWith(QLatin1String("Image1(")) ||
                control->parentWidget() == editor.window().ClientArea())
                control->installEventFilter(this);
        }
        QAction* saveAs = editor.action("mnuFileSaveAs");
        // An action emits changed for other properties than enabled too, hence the look at
        // isEnabled; the contains test keeps later changes from adding the name again.
        connect(saveAs, &QAction::changed, this, [this, saveAs] {
            if (saveAs->isEnabled() && !order.contains(saveAs->objectName()))
                order << saveAs->objectName();
        });
    }
    QStringList order;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            order << watched->objectName();
        return false;
    }
};

// Notes the names of windows in the order in which they are hidden. It watches nothing by itself:
// the test installs it on each window.
class HideRecorder : public QObject {
public:
    QStringList hidden;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous events come from the window system, as when the user minimises a window;
        // only hiding done by the program counts.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            hidden << watched->objectName();
        return false;
    }
};

// Moves the editor away from what an Open shows: level 3 instead of 0, a changed cell and another
// cell clicked last. A command that wrongly reloads or resets something then shows in the
// snapshot.
void EditSome(EditorFixture& editor)
{
    editor.ChooseLevel(3);
    editor.ClickCell(30);
    editor.ChangeIt(QStringLiteral("200"));
    editor.ClickCell(7);
}

} // namespace

// Lets the enum travel in a QVariant, as the values of the data columns do. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(WrongFile)
Q_DECLARE_METATYPE(kelvarin::RomImageSteps::Moment)

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitEditorTests(); }

    void cancelOrEmptyNameChangesNothing_data();
    void cancelOrEmptyNameChangesNothing();
    void wrongFileBeforeTheFirstOpenRevealsNothing();
    void wrongFileIsRefused_data();
    void wrongFileIsRefused();
    void openRevealsTheControlsAndDrawsLevelZero();
    void openPaintsTheRevealedControlsWithTheMap();
    void secondOpenDiscardsEditsAndKeepsTheListSelection();
    void saveAsIntoTheOpenedFileChangesOnlyEditedOffsets();
    void saveAsIntoAnotherRomImageWritesOnlyTheLevelBlock();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void failedReadIsReportedAndChangesNothing_data();
    void failedReadIsReportedAndChangesNothing();
    void closingClosesTheOtherWindowsFirst_data();
    void closingClosesTheOtherWindowsFirst();
};

void TestFileCommands::cancelOrEmptyNameChangesNothing_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("save");
    // No value stands for a cancelled dialog, an empty string for one that was accepted without a
    // name. Both must have the same result.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("open, cancel, before any file") << false << false << std::optional<QString>();
    QTest::newRow("open, empty name, before any file") << false << false << std::optional<QString>(QString());
    QTest::newRow("open, cancel, after editing") << true << false << std::optional<QString>();
    QTest::newRow("save as, cancel") << true << true << std::optional<QString>();
    QTest::newRow("save as, empty name") << true << true << std::optional<QString>(QString());
}

void TestFileCommands::cancelOrEmptyNameChangesNothing()
{
    QFETCH(bool, opened);
    QFETCH(bool, save);
    QFETCH(std::optional<QString>, answer);

    EditorFixture editor;
    QString rom;
    if (opened) {
        rom = editor.WriteRom("levels.smc", PatternLevelGrid());
        editor.Open(rom);
        EditSome(editor);
    }
    // In the rows without an opened file rom is empty, so both readings give no bytes and the
    // comparison at the end holds trivially.
    const Bytes romBefore = BytesOf(rom);
    const EditorSnapshot before = EditorSnapshot::Of(editor);

    save ? editor.SaveAs(answer) : editor.Open(answer);

    // This refers into the fixture's list, so no other dialog may be asked for while it is in use.
    const toolkit::FileDialogRequest& request = editor.dialogs.fileRequests.last();
    QCOMPARE(request.kind, save ? FileDialogKind::Save : FileDialogKind::Open);
    QCOMPARE(request.title, save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    QCOMPARE(request.filter, QStringLiteral("All Files (*.*)|*.*"));
    QVERIFY(editor.dialogs.messages.isEmpty());
    QVERIFY(EditorSnapshot::Of(editor) == before);
    // The equal snapshots show only that nothing changed; this pins down the state itself, with
    // the map hidden before the first file and visible after it.
    QCOMPARE(editor.cell(0)->isVisible(), opened);
    QCOMPARE(BytesOf(rom), romBefore);
}

void TestFileCommands::wrongFileBeforeTheFirstOpenRevealsNothing()
{
    EditorFixture editor;
    editor.Open(MakeWrongFile(editor, WrongFile::WrongTitle));
    // The count is checked before the first message is read: a failed QCOMPARE leaves the
    // function, so an empty list is never indexed.
    QCOMPARE(editor.dialogs.messages.size(), 1);
    QCOMPARE(editor.dialogs.messages[0].title, QStringLiteral("Open cancelled"));
    QVERIFY(!editor.cell(0)->isVisible() && !editor.list()->isVisible());
    QVERIFY(!editor.action("mnuFileSaveAs")->isEnabled());
    // The refused file holds the pattern grid in its level block, so a load that ran ahead of the
    // title check would show here.
    QCOMPARE(editor.state.Levels, LevelGrid{});
}

void TestFileCommands::wrongFileIsRefused_data()
{
    QTest::addColumn<WrongFile>("kind");
    QTest::addColumn<bool>("save");
    const std::pair<const char*, WrongFile> files[] = {
        {"headerless image", WrongFile::Headerless}, {"wrong title", WrongFile::WrongTitle},
        {"empty file", WrongFile::Empty},            {"one byte long", WrongFile::OneByteLong},
        {"missing file", WrongFile::Missing},        {"directory", WrongFile::Directory},
    };
    // Each kind is tried with both commands, so the six kinds make twelve rows.
    for (const auto& [tag, kind] : files) {
        QTest::newRow(qPrintable(QStringLiteral("open, %1").arg(tag))) << kind << false;
        QTest::newRow(qPrintable(QStringLiteral("save as, %1").arg(tag))) << kind << true;
    }
}

void TestFileCommands::wrongFileIsRefused()
{
    QFETCH(WrongFile, kind);
    QFETCH(bool, save);

    EditorFixture editor;
    const QString rom = editor.WriteRom("levels.smc", PatternLevelGrid());
    editor.Open(rom);
    EditSome(editor);
    const QString wrong = MakeWrongFile(editor, kind);
    const Bytes wrongBefore = BytesOf(wrong);
    const Bytes romBefore = BytesOf(rom);
    // Taken after the edits and after the wrong file is made, so that the command alone lies
    // between this snapshot and the next.
    const EditorSnapshot before = EditorSnapshot::Of(editor);

    save ? editor.SaveAs(wrong) : editor.Open(wrong);

    QCOMPARE(editor.dialogs.messages.size(), 1);
    QCOMPARE(editor.dialogs.messages[0].text, kNotRecognised);
    QCOMPARE(editor.dialogs.messages[0].title, save ? QStringLiteral("Save cancelled") : QStringLiteral("Open cancelled"));
    QCOMPARE(editor.dialogs.messages[0].icon, MessageIcon::Warning);
    // The editor stays as it was, edits included; no file is written.
    QVERIFY(EditorSnapshot::Of(editor) == before);
    QCOMPARE(BytesOf(wrong), wrongBefore);
    QCOMPARE(BytesOf(rom), romBefore);
    // BytesOf gives the same for a missing file as for an empty one, so existence needs its own
    // check: a refused Save As must not create the file.
    QCOMPARE(fs::exists(qt_common::ToFilesystemPath(wrong)), kind != WrongFile::Missing);
    // The next dialog starts with the refused name.
    editor.Open(std::nullopt);
    QCOMPARE(editor.dialogs.fileRequests.last().startName, wrong);
}

void TestFileCommands::openRevealsTheControlsAndDrawsLevelZero()
{
    EditorFixture editor;
    const LevelGrid levels = RandomLevelGrid(17);
    // Made before the Open, while the controls are still hidden, since a widget gets its Show
    // event as it becomes visible.
    RevealRecorder recorder(editor);

    editor.Open(editor.WriteRom("levels.smc", levels));

    QStringList expected;
    for (int i = 0; i < kTilesPerLevel; ++i)
        expected << QStringLiteral("Image1(%1)").arg(i);
    // The order itself is under test: the cells by index, then the labels, the list and the
    // button, and Save As last. A control shown twice would fail as well, since the whole lists
    // are compared.
    expected << "Label1" << "Label2" << "Label3" << "Label4" << "List1" << "Command1" << "mnuFileSaveAs";
    QCOMPARE(recorder.order, expected);

    QVERIFY(editor.dialogs.messages.isEmpty());
    QCOMPARE(editor.state.Levels, levels);
    QCOMPARE(editor.state.CurrentLevel, 0);
    QCOMPARE(editor.state.CurrentRow, 0);
    QCOMPARE(editor.state.CurrentColumn, 0);
    QCOMPARE(editor.label("Label4")->text(), TileInfoText(kTopLeft, levels(0, kTopLeft)));
    QVERIFY(editor.list()->selectedItems().isEmpty());
    // The bar has to be back at 0 by the time the Open returns.
    QCOMPARE(editor.progressBar()->value(), 0);
    const QImage shot = editor.Grab();
    // The expected colours come from the grid written to the file, not from the editor's state, so
    // the check covers the way from the file to the screen.
    for (int i = 0; i < kTilesPerLevel; ++i)
        QCOMPARE(EditorFixture::CellColour(shot, i), editor.ExpectedCellColour(0, levels(0, TilePosition::FromIndex(i))));
}

void TestFileCommands::openPaintsTheRevealedControlsWithTheMap()
{
    // The controls an Open reveals are on screen when the Open returns,
    // painted with the redraw's own paints (Label4 with its new text), and
    // the event loop has nothing of theirs left to paint.
    EditorFixture editor;
    // A list widget draws its items on its viewport, and that is where the paint events arrive;
    // hence the viewport is watched in place of the list.
    const QList<QWidget*> revealed{editor.label("Label1"), editor.label("Label2"),  editor.label("Label3"),
                                   editor.label("Label4"), editor.list()->viewport(),
                                   editor.window().findChild<QWidget*>(QStringLiteral("Command1"))};
    PaintCounter counter(revealed);

    editor.Open(editor.WriteRom("levels.smc", RandomLevelGrid(5)));
    QVERIFY(editor.dialogs.messages.isEmpty());
    // A copy by value: paints counted later change counter.paints but not this table.
    const QHash<QObject*, int> paintedInTheOpen = counter.paints;
    for (QWidget* control : revealed)
        QVERIFY2(paintedInTheOpen.value(control) > 0, qPrintable(control->objectName()));

    // A paint asked for now, of the progress bar: once it is done, the
    // event loop has painted all that was left to paint in the window.
    PaintCounter barPaints({editor.progressBar()});
    // update() only queues the paint. QTRY_VERIFY then runs the event loop until the paint has
    // come or its time limit is over.
    editor.progressBar()->update();
    QTRY_VERIFY(barPaints.paints.value(editor.progressBar()) > 0);
    // Any further paint of a watched control during that wait would have raised its count and made
    // the tables differ.
    QCOMPARE(counter.paints, paintedInTheOpen);
}

void TestFileCommands::secondOpenDiscardsEditsAndKeepsTheListSelection()
{
    EditorFixture editor;
    const QString first = editor.WriteRom("first.smc", PatternLevelGrid(), 1);
    const LevelGrid secondLevels = RandomLevelGrid(99);
    const QString second = editor.WriteRom("second.smc", secondLevels, 2);
    editor.Open(first);
    editor.ChooseLevel(6);
    editor.ClickCell(40);
    editor.ChangeIt(QStringLiteral("1"));

    editor.Open(second);

    QVERIFY(editor.dialogs.messages.isEmpty());
    QCOMPARE(editor.state.Levels, secondLevels);
    QCOMPARE(editor.state.CurrentLevel, 0);
    // The current level goes back to 0 while item 6 stays selected, so after a second Open the
    // list and the map may stand for different levels.
    QCOMPARE(editor.list()->selectedItems(), QList<QListWidgetItem*>{editor.list()->item(6)});
    QCOMPARE(editor.label("Label4")->text(), TileInfoText(kTopLeft, secondLevels(0, kTopLeft)));
    const QImage shot = editor.Grab();
    for (int i = 0; i < kTilesPerLevel; ++i)
        QCOMPARE(EditorFixture::CellColour(shot, i),
                 editor.ExpectedCellColour(0, secondLevels(0, TilePosition::FromIndex(i))));
    // The first file is compared with an image built anew from the same grid and seed, which shows
    // that the discarded edit was not written to it.
    QCOMPARE(BytesOf(first), MakeSyntheticRom(PatternLevelGrid(), 1));
}

void TestFileCommands::saveAsIntoTheOpenedFileChangesOnlyEditedOffsets()
{
    EditorFixture editor;
    const QString rom = editor.WriteRom("levels.smc", PatternLevelGrid());
    const Bytes before = BytesOf(rom);
    editor.Open(rom);
    editor.ChooseLevel(3);
    editor.ClickCell(TileIndex({TileRow{4}, TileColumn{2}}));
    editor.ChangeIt(QStringLiteral("200"));
    editor.ChooseLevel(38);
    editor.ClickCell(142);
    editor.ChangeIt(QStringLiteral("0"));
    const EditorSnapshot edited = EditorSnapshot::Of(editor);

    // The dialog offers the opened file; the user confirms it.
    editor.SaveAs(rom);
    QCOMPARE(editor.dialogs.fileRequests.last().startName, rom);

    QVERIFY(editor.dialogs.messages.isEmpty());
    const Bytes after = BytesOf(rom);
    // Needed beside the comparison below, as DifferingOffsets looks no further than the shorter
    // length and would miss bytes added at the end.
    QCOMPARE(after.size(), before.size());
    // Worked out with 13 columns and 143 cells a level, both offsets lead to the same start of the
    // block, 211584: 211584 + 3 * 143 + 4 * 13 + 2 = 212067, and 211584 + 38 * 143 + 10 * 13 + 12
    // = 217160. Clicked cell 142 is 10 * 13 + 12.
    const std::vector<std::size_t> changed = DifferingOffsets(before, after);
    // Level 3, row 4, column 2 and level 38, row 10, column 12.
    QCOMPARE(changed, (std::vector<std::size_t>{212067, 217160}));
    QCOMPARE(after[212067], 200);
    QCOMPARE(after[217160], 0);
    // Nothing in the window changes.
    QVERIFY(EditorSnapshot::Of(editor) == edited);
}

void TestFileCommands::saveAsIntoAnotherRomImageWritesOnlyTheLevelBlock()
{
    EditorFixture editor;
    const LevelGrid levels = RandomLevelGrid(3);
    editor.Open(editor.WriteRom("levels.smc", levels, 1));
    // Another seed than that of the opened file, so the two also differ outside the level block
    // and a save that copied the whole file would be noticed.
    const QString other = editor.WriteRom("other.smc", RandomLevelGrid(4), 8);
    const Bytes otherBefore = BytesOf(other);

    editor.SaveAs(other);

    QVERIFY(editor.dialogs.messages.isEmpty());
    // The expected image is the other file's own bytes with just the cells of the opened grid laid
    // over them.
    Bytes expected = otherBefore;
    std::copy(levels.cells().begin(), levels.cells().end(), expected.begin() + std::ptrdiff_t(kLevelBlockOffset));
    QCOMPARE(BytesOf(other), expected);
}

void TestFileCommands::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    const QString changed = QStringLiteral("no longer a ROM image of the game");
    // Either way the file stays as the other program left it: the save
    // writes nothing into it.
    QTest::newRow("file shrinks between check and save") << "shrinks" << changed;
    QTest::newRow("file shrinks during the save") << "shrinks during save" << changed;
#ifndef _WIN32
    // The expected reason is built from the standard error code, so the row does not depend on how
    // the system words it.
    QTest::newRow("file cannot be opened for checking")
        << "loop" << QString::fromStdString(std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
#endif
}

void TestFileCommands::failedSaveIsReported()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);

    EditorFixture editor;
    const QString opened = editor.WriteRom("levels.smc", PatternLevelGrid());
    editor.Open(opened);
    EditSome(editor);
    QString rom = opened;
    // A length of 1000 can hold no image, and with a single value throughout, other bytes written
    // by the save stand out.
    const Bytes shrunk(1000, 0x77);

    // Another program cuts the file short after the check, while the save
    // opens it or once it has tested the length.
    const auto moment = failure == "shrinks" ? RomImageRace::Moment::Opened : RomImageRace::Moment::LengthTested;
    // Made only after the Open above, because the change runs at loads as well as saves and would
    // have spoilt that one. In the loop row it does nothing.
    RomImageRace race(moment, [&](const fs::path& path) {
        if (failure != "loop")
            WriteFileBytes(path, shrunk);
    });
    if (failure == "loop") {
        // A real failure of the system: the path cannot be resolved.
        rom = editor.Path(QStringLiteral("loop.smc"));
        // The link names itself, relative to its own folder, so resolving it never reaches a file
        // and the system reports too many links.
        fs::create_symlink("loop.smc", qt_common::ToFilesystemPath(rom));
    }
    const EditorSnapshot before = EditorSnapshot::Of(editor);

    editor.SaveAs(rom);

    QCOMPARE(editor.dialogs.messages.size(), 1);
    const ShownMessage& message = editor.dialogs.messages[0];
    QCOMPARE(message.title, QStringLiteral("Save failed"));
    QCOMPARE(message.icon, MessageIcon::Warning);
    QVERIFY2(message.text.contains(QStringLiteral("not saved")) && message.text.contains(rom), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    // This is the usual text of EINVAL, which would say nothing about the real cause; the message
    // has to give the reason of the row instead.
    QVERIFY2(!message.text.contains(QStringLiteral("Invalid argument")), qPrintable(message.text));
    QVERIFY(EditorSnapshot::Of(editor) == before);
    // The loop has no file behind it that could be read back.
    if (failure != "loop")
        QCOMPARE(BytesOf(rom), shrunk); // nothing was written into it
}

void TestFileCommands::failedReadIsReportedAndChangesNothing_data()
{
    QTest::addColumn<RomImageRace::Moment>("moment");
    // At Opened the length test is still to come and meets the short file. At LengthTested it has
    // already passed on the full one, so only the read itself can find out.
    QTest::newRow("file shrinks between check and load") << RomImageRace::Moment::Opened;
    QTest::newRow("file shrinks while it is read") << RomImageRace::Moment::LengthTested;
}

void TestFileCommands::failedReadIsReportedAndChangesNothing()
{
    QFETCH(RomImageRace::Moment, moment);

    EditorFixture editor;
    editor.Open(editor.WriteRom("first.smc", PatternLevelGrid()));
    EditSome(editor);
    const QString second = editor.WriteRom("second.smc", RandomLevelGrid(5), 2);

    // Another program cuts the file short after the check.
    RomImageRace race(moment, [](const fs::path& path) { WriteFileBytes(path, Bytes(10, 1)); });
    const EditorSnapshot before = EditorSnapshot::Of(editor);

    editor.Open(second);

    // Proves that the cut really hit this Open. It is exactly one because the race was made after
    // the first file had been loaded.
    QCOMPARE(race.runs(), 1);
    QCOMPARE(editor.dialogs.messages.size(), 1);
    const ShownMessage& message = editor.dialogs.messages[0];
    QCOMPARE(message.title, QStringLiteral("Open failed"));
    QCOMPARE(message.icon, MessageIcon::Warning);
    QVERIFY2(message.text.contains(second), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("no longer a ROM image of the game")), qPrintable(message.text));
    QVERIFY2(!message.text.contains(QStringLiteral("Invalid argument")), qPrintable(message.text));
    QVERIFY(EditorSnapshot::Of(editor) == before);
}

void TestFileCommands::closingClosesTheOtherWindowsFirst_data()
{
    QTest::addColumn<bool>("exit");
    QTest::newRow("File, Exit") << true;
    QTest::newRow("close box") << false;
}

void TestFileCommands::closingClosesTheOtherWindowsFirst()
{
    QFETCH(bool, exit);
    EditorFixture editor;
    HideRecorder recorder;
    QWidget first, second;
    first.setObjectName("first");
    second.setObjectName("second");
    first.show();
    second.show();
    // The cast gives the braced list a single element type, which the loop needs to deduce it from
    // pointers to different classes.
    for (QWidget* window : {static_cast<QWidget*>(&editor.window()), &first, &second})
        window->installEventFilter(&recorder);

    if (exit)
        editor.action("mnuFileExit")->trigger();
    else
        QVERIFY(editor.window().close());

    // The other windows go in the reverse of the order they were shown in, and the main window is
    // hidden last, whichever way the closing began.
    QCOMPARE(recorder.hidden, (QStringList{"second", "first", "frmMain"}));
    QVERIFY(!editor.window().isVisible());
    QVERIFY(editor.dialogs.messages.isEmpty());
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
