// The Windows editor as a Windows user meets it, under Wine in a private X
// display, driven by keyboard and mouse alone: File > Open... through Wine's
// own file dialog, level 0 drawn with every cell's picture, tiles changed with
// "Change it!", File > Save As..., the About box's System Info without and
// with the registry key it reads, File > Exit. Then the saved file is compared
// byte by byte and the stored placement is read from the INI file under the
// prefix's %APPDATA%.
//
// This is a Linux program: the Windows build's tests start it, and tell it in
// its environment what to drive:
//   KELVARIN_WINDOWS_EDITOR   kelvarin.exe
//   KELVARIN_WINDOWS_PICTURES the folder of tile pictures it is started in
//   KELVARIN_SYS_INFO_STAND_IN a Windows program that writes "started" into
//                              the file its one argument names
//   KELVARIN_ARTIFACT_DIR     where the screenshots go

#include "drawn_level.h"
#include "editor_screen.h"
#include "support/synthetic_rom.h"
#include "support/wait_until.h"
#include "wine_prefix.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

QString Setting(const char* name)
{
    return qEnvironmentVariable(name);
}

// A private display with a prefix of its own, and the pictures of level 0 to
// prove the map by.
struct WineDisplay {
    explicit WineDisplay(const QString& pictureFolder)
        : pictureFailure(pictures.load(QDir(pictureFolder))), wine(x)
    {
    }
    // Empty when all is ready; otherwise why not.
    QString failure() const
    {
        if (pictureFailure)
            return *pictureFailure;
        return !x.failure().isEmpty() ? x.failure() : wine.failure();
    }

    Level0Pictures pictures;
    std::optional<QString> pictureFailure;
    XSession x;
    WinePrefix wine;
};

// Where the About box looks first for the system-information tool's command.
const QString kSysInfoKey = QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");

} // namespace

class TestEndToEndWine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editSaveAndAskForSystemInformation();
    void openAndSaveAsUnderAJapaneseName();

private:
    QString editor_;
    QString pictures_;
    QString standIn_;
    QString artifacts_;
};

void TestEndToEndWine::initTestCase()
{
    editor_ = Setting("KELVARIN_WINDOWS_EDITOR");
    pictures_ = Setting("KELVARIN_WINDOWS_PICTURES");
    standIn_ = Setting("KELVARIN_SYS_INFO_STAND_IN");
    artifacts_ = Setting("KELVARIN_ARTIFACT_DIR");
    QVERIFY2(QFileInfo(editor_).isFile(), "KELVARIN_WINDOWS_EDITOR names no kelvarin.exe");
    QVERIFY2(QFileInfo(pictures_).isDir(), "KELVARIN_WINDOWS_PICTURES names no picture folder");
    QVERIFY2(QFileInfo(standIn_).isFile(), "KELVARIN_SYS_INFO_STAND_IN names no program");
    QVERIFY2(!artifacts_.isEmpty(), "KELVARIN_ARTIFACT_DIR is not set");
    QDir().mkpath(artifacts_);
}

void TestEndToEndWine::editSaveAndAskForSystemInformation()
{
    WineDisplay display(pictures_);
    QVERIFY2(display.failure().isEmpty(), qPrintable(display.failure()));
    const Level0Pictures& pictures = display.pictures;
    const XSession& x = display.x;
    WinePrefix& wine = display.wine;

    QTemporaryDir work;
    const QString romPath = work.filePath(QStringLiteral("Nakayoshi ROM ü.smc"));
    const Bytes original = MakeSyntheticRom(LevelsWithKnownPictures(), 2024);
    WriteFileBytes(QFile::encodeName(romPath).toStdString(), original);
    ProgramOnDisplay running(x, wine.wine(), pictures_, work.path(), {WinePrefix::WindowsPath(editor_)},
                             wine.settings());
    QVERIFY2(running.failure().isEmpty(), qPrintable(running.failure()));
    QProcess& editor = running.process();
    auto screenshot = [&](const QString& name) { x.screenshot().save(QDir(artifacts_).filePath(name)); };

    const auto mainWindow = x.waitForWindow(QStringLiteral("Kelvarin"), 60000);
    QVERIFY2(mainWindow, "the main window did not show");

    // File > Open..., the path typed into Wine's file dialog.
    const auto openFailure = OpenByFileMenu(x, *mainWindow, WinePrefix::WindowsPath(romPath));
    QVERIFY2(!openFailure, qPrintable(openFailure.value_or(QString())));
    const auto client = WaitForClientArea(x, *mainWindow);
    screenshot(QStringLiteral("windows-after-open.png"));
    QVERIFY2(client, qPrintable(ControlsMissingAfterOpen(x)));

    // Level 0, every cell with its picture.
    QStringList wrong;
    WaitUntil([&] { return (wrong = pictures.wrongCells(x.screenshot(), *client)).isEmpty(); },
              std::chrono::seconds(30));
    screenshot(QStringLiteral("windows-level-0.png"));
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of 143 cells do not show their picture, the first at X,Y = %2")
                                             .arg(wrong.size())
                                             .arg(wrong.value(0))));

    // Edits: a cell clicked, "Change it!", a number typed.
    TypedEdits edits;
    auto changeSelectedTile = [&](int level, TilePosition tile) {
        const auto failure = ChangeSelectedTileAt(x, *client, original, level, tile, edits);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    };
    const TilePosition inside{TileRow{3}, TileColumn{5}}; // in level 0
    ClickClient(x, *client, CellCentre(inside));
    changeSelectedTile(0, inside);
    ClickClient(x, *client, kLevelList);
    x.key(QStringLiteral("Down"));
    changeSelectedTile(1, {TileRow{0}, TileColumn{0}});
    QVERIFY(!QTest::currentTestFailed());
    screenshot(QStringLiteral("windows-after-edits.png"));

    const auto saveFailure =
        SaveAsOfferedName(x, *mainWindow, [&] { screenshot(QStringLiteral("windows-save-as.png")); });
    QVERIFY2(!saveFailure, qPrintable(saveFailure.value_or(QString())));

    // Help > About, then System Info with no key of the tool in the registry.
    QVERIFY2(x.focus(*mainWindow), "the main window did not take the keyboard focus for Help > About");
    QVERIFY2(x.openMenu(QStringLiteral("alt+h")), "the Help menu did not open");
    screenshot(QStringLiteral("windows-help-menu.png"));
    x.key(QStringLiteral("a"));
    const auto about = x.waitForWindow(QStringLiteral("About"));
    QVERIFY2(about, "the About box did not show");
    QVERIFY2(x.focus(*about), "the About box did not take the keyboard focus");
    x.key(QStringLiteral("alt+s"));
    const auto unavailable = x.waitForWindow(QStringLiteral("Error!"));
    screenshot(QStringLiteral("windows-system-info-unavailable.png"));
    QVERIFY2(unavailable, "System Info with no tool in the registry said nothing");
    QVERIFY2(x.focus(*unavailable), "the message did not take the keyboard focus");
    QVERIFY2(x.acceptDialog(QStringLiteral("Error!")), "the message did not close");

    // The key made, naming the stand-in: System Info starts it.
    const QString marker = work.filePath(QStringLiteral("system-info-started.txt"));
    const QString command = QStringLiteral("\"%1\" \"%2\"").arg(WinePrefix::WindowsPath(standIn_),
                                                                 WinePrefix::WindowsPath(marker));
    QCOMPARE(wine.run({QStringLiteral("reg"), QStringLiteral("add"), kSysInfoKey, QStringLiteral("/v"),
                       QStringLiteral("PATH"), QStringLiteral("/t"), QStringLiteral("REG_SZ"), QStringLiteral("/d"),
                       command, QStringLiteral("/f")}),
             0);
    QVERIFY2(x.focus(*about), "the About box did not take the keyboard focus back");
    x.key(QStringLiteral("alt+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(marker), "System Info did not start the program the registry names",
                              20000);
    QVERIFY2(!x.hasWindow(QStringLiteral("Error!")), "System Info said it is unavailable");
    // The stand-in runs in a console of its own, which Wine's console host
    // keeps: once both have ended, the About box is the editor's again.
    QVERIFY2(WaitUntil(
                 [&] { return !wine.runs(QFileInfo(standIn_).fileName()) && !wine.runs(QStringLiteral("conhost.exe")); },
                 std::chrono::seconds(20)),
             "the program System Info started, or its console, did not end");
    // OK clicked (its place in the box: 4245, 2625 twips, 1467 x 345).
    screenshot(QStringLiteral("windows-about.png"));
    const QPoint box = x.windowPosition(*about);
    x.click(box.x() + 283 + 49, box.y() + 175 + 11);
    QVERIFY2(x.waitForWindowGone(QStringLiteral("About")), "the About box did not close");

    const auto exitFailure = ExitByFileMenu(x, *mainWindow);
    QVERIFY2(!exitFailure, qPrintable(exitFailure.value_or(QString())));
    QVERIFY2(editor.waitForFinished(20000), "the editor did not end after File > Exit");
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);

    // Only the edited cells changed, to the numbers typed.
    const auto savedFailure =
        OnlyEditsDiffer(original, ReadFileBytes(QFile::encodeName(romPath).toStdString()), edits);
    QVERIFY2(!savedFailure, qPrintable(savedFailure.value_or(QString())));

    // The placement was stored on the way out, in %APPDATA%: the defaults.
    const auto placementFailure = DefaultPlacementStored(wine.appData() + QStringLiteral("/KELVARIN/KELVARIN.ini"));
    QVERIFY2(!placementFailure, qPrintable(placementFailure.value_or(QString())));
}

// File > Open... with a path in Japanese typed into Wine's file dialog, one
// tile changed, File > Save As... with the name the dialog offers, File >
// Exit: the file holds the edit and nothing else changed. (No path over 260
// characters: Wine's own file dialog, comdlg32.dll, ends the program that
// shows it on such a name, before the editor sees it. The core's file layer
// takes them: test_cli_runs, test_windows.)
void TestEndToEndWine::openAndSaveAsUnderAJapaneseName()
{
    WineDisplay display(pictures_);
    QVERIFY2(display.failure().isEmpty(), qPrintable(display.failure()));
    const XSession& x = display.x;

    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("パニック")));
    const QString romPath = work.filePath(QStringLiteral("パニック/パニック.smc"));
    const Bytes original = MakeSyntheticRom(LevelsWithKnownPictures(), 2025);
    WriteFileBytes(QFile::encodeName(romPath).toStdString(), original);
    ProgramOnDisplay running(x, display.wine.wine(), pictures_, work.path(), {WinePrefix::WindowsPath(editor_)},
                             display.wine.settings());
    QVERIFY2(running.failure().isEmpty(), qPrintable(running.failure()));
    const auto mainWindow = x.waitForWindow(QStringLiteral("Kelvarin"), 60000);
    QVERIFY2(mainWindow, "the main window did not show");
    const auto openFailure = OpenByFileMenu(x, *mainWindow, WinePrefix::WindowsPath(romPath));
    const auto client = openFailure ? std::nullopt : WaitForClientArea(x, *mainWindow);
    x.screenshot().save(QDir(artifacts_).filePath(QStringLiteral("windows-japanese-name.png")));
    QVERIFY2(!openFailure, qPrintable(openFailure.value_or(QString())));
    QVERIFY2(client, qPrintable(ControlsMissingAfterOpen(x)));
    QVERIFY2(WaitUntil([&] { return display.pictures.wrongCells(x.screenshot(), *client).isEmpty(); },
                       std::chrono::seconds(30)),
             "level 0 was not drawn whole");

    TypedEdits edits;
    const TilePosition tile{TileRow{7}, TileColumn{11}};
    ClickClient(x, *client, CellCentre(tile));
    const auto changeFailure = ChangeSelectedTileAt(x, *client, original, 0, tile, edits);
    QVERIFY2(!changeFailure, qPrintable(changeFailure.value_or(QString())));
    const auto saveFailure = SaveAsOfferedName(x, *mainWindow);
    QVERIFY2(!saveFailure, qPrintable(saveFailure.value_or(QString())));
    const auto exitFailure = ExitByFileMenu(x, *mainWindow);
    QVERIFY2(!exitFailure, qPrintable(exitFailure.value_or(QString())));
    QVERIFY2(running.process().waitForFinished(20000), "the editor did not end after File > Exit");
    QCOMPARE(running.process().exitCode(), 0);

    const auto savedFailure =
        OnlyEditsDiffer(original, ReadFileBytes(QFile::encodeName(romPath).toStdString()), edits);
    QVERIFY2(!savedFailure, qPrintable(savedFailure.value_or(QString())));
}

QTEST_GUILESS_MAIN(TestEndToEndWine)
#include "test_end_to_end_wine.moc"
