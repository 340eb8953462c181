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

// Where the About box looks first for the system-information tool's command.
const QString kSysInfoKey = QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");

} // namespace

class TestEndToEndWine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editSaveAndAskForSystemInformation();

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
    Level0Pictures pictures;
    const auto pictureFailure = pictures.load(QDir(pictures_));
    QVERIFY2(!pictureFailure, qPrintable(pictureFailure.value_or(QString())));

    XSession x;
    QVERIFY2(x.failure().isEmpty(), qPrintable(x.failure()));
    WinePrefix wine(x);
    QVERIFY2(wine.failure().isEmpty(), qPrintable(wine.failure()));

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
    auto changeSelectedTile = [&](std::size_t offset) {
        const auto failure = ChangeSelectedTileAt(x, *client, original, offset, edits);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    };
    ClickClient(x, *client, CellCentre(5, 3));
    changeSelectedTile(211628 /* level 0, row 3, column 5 */);
    ClickClient(x, *client, kLevelList);
    x.key(QStringLiteral("Down"));
    changeSelectedTile(211727 /* level 1, row 0, column 0 */);
    QVERIFY(!QTest::currentTestFailed());
    screenshot(QStringLiteral("windows-after-edits.png"));

    const auto saveFailure =
        SaveAsOfferedName(x, *mainWindow, [&] { screenshot(QStringLiteral("windows-save-as.png")); });
    QVERIFY2(!saveFailure, qPrintable(saveFailure.value_or(QString())));

    // Help > About, then System Info with no key of the tool in the registry.
    x.focus(*mainWindow);
    x.key(QStringLiteral("alt+h"));
    screenshot(QStringLiteral("windows-help-menu.png"));
    x.key(QStringLiteral("a"));
    const auto about = x.waitForWindow(QStringLiteral("About"));
    QVERIFY2(about, "the About box did not show");
    x.focus(*about);
    x.key(QStringLiteral("alt+s"));
    const auto unavailable = x.waitForWindow(QStringLiteral("Error!"));
    screenshot(QStringLiteral("windows-system-info-unavailable.png"));
    QVERIFY2(unavailable, "System Info with no tool in the registry said nothing");
    x.focus(*unavailable);
    QVERIFY2(x.acceptDialog(QStringLiteral("Error!")), "the message did not close");

    // The key made, naming the stand-in: System Info starts it.
    const QString marker = work.filePath(QStringLiteral("system-info-started.txt"));
    const QString command = QStringLiteral("\"%1\" \"%2\"").arg(WinePrefix::WindowsPath(standIn_),
                                                                 WinePrefix::WindowsPath(marker));
    QCOMPARE(wine.run({QStringLiteral("reg"), QStringLiteral("add"), kSysInfoKey, QStringLiteral("/v"),
                       QStringLiteral("PATH"), QStringLiteral("/t"), QStringLiteral("REG_SZ"), QStringLiteral("/d"),
                       command, QStringLiteral("/f")}),
             0);
    x.focus(*about);
    x.key(QStringLiteral("alt+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(marker), "System Info did not start the program the registry names",
                              20000);
    QVERIFY2(!x.hasWindow(QStringLiteral("Error!")), "System Info said it is unavailable");
    // OK clicked (its place in the box: 4245, 2625 twips, 1467 x 345). The
    // program just started may hold Wine's focus, and the box's first click
    // may only take it back: OK is clicked until the box has gone.
    screenshot(QStringLiteral("windows-about.png"));
    const QPoint box = x.windowPosition(*about);
    for (int click = 0; click < 3 && x.hasWindow(QStringLiteral("About")); ++click) {
        x.click(box.x() + 283 + 49, box.y() + 175 + 11);
        for (int waited = 0; waited < 5000 && x.hasWindow(QStringLiteral("About")); waited += 100)
            QTest::qWait(100);
    }
    QVERIFY2(!x.hasWindow(QStringLiteral("About")), "the About box did not close");

    // File > Exit by keys. As with the About box's OK, the program just
    // started may hold Wine's focus, and the first keys may only take it
    // back: File > Exit is asked for again, any menu left open closed first,
    // until the editor has ended.
    for (int attempt = 0; attempt < 3 && editor.state() != QProcess::NotRunning; ++attempt) {
        if (attempt > 0) {
            x.focus(*mainWindow);
            x.key(QStringLiteral("Escape"));
            x.key(QStringLiteral("Escape"));
        }
        ExitByFileMenu(x, *mainWindow);
        editor.waitForFinished(15000);
    }
    QVERIFY2(editor.state() == QProcess::NotRunning, "the editor did not end after File > Exit");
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

QTEST_GUILESS_MAIN(TestEndToEndWine)
#include "test_end_to_end_wine.moc"
