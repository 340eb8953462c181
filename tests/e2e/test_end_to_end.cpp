// The editor as a person uses it. The real program starts in a private X
// display, in a picture directory, with a fresh settings location, and is
// driven by keyboard and mouse alone: File > Open... by its access keys, the
// ROM's path typed into the file dialog, cells clicked, "Change it!" answered
// with typed numbers, another level chosen in the list, File > Save As...
// confirming the offered name, File > Exit. Then the saved file is compared
// byte by byte and the stored placement is read back.

#include "editor_screen.h"
#include "support/synthetic_rom.h"
#include "x_session.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void editAndSaveAsAPersonWould();
};

void TestEndToEnd::editAndSaveAsAPersonWould()
{
    XSession x;
    if (!x.failure().isEmpty())
        QFAIL(qPrintable(x.failure()));

    QTemporaryDir work;
    const QString romPath = work.filePath(QStringLiteral("Nakayoshi ROM ü.smc"));
    const Bytes original = MakeSyntheticRom(2024);
    WriteFileBytes(QFile::encodeName(romPath).toStdString(), original);
    ProgramOnDisplay running(x, QStringLiteral(KELVARIN_EDITOR_PATH), QStringLiteral(KELVARIN_PICTURE_DIR),
                             work.path());
    QVERIFY2(running.failure().isEmpty(), qPrintable(running.failure()));
    QProcess& editor = running.process();
    const QString settingsHome = running.settingsHome();

    const auto mainWindow = x.waitForWindow(QStringLiteral("Kelvarin"));
    QVERIFY2(mainWindow, "the main window did not show");

    // File > Open..., the path typed into the dialog.
    const auto openFailure = OpenByFileMenu(x, *mainWindow, romPath);
    QVERIFY2(!openFailure, qPrintable(openFailure.value_or(QString())));

    // The level is drawn and the tile box shows once the ROM has loaded.
    const auto client = WaitForClientArea(x, *mainWindow);
    QDir().mkpath(QStringLiteral(KELVARIN_ARTIFACT_DIR));
    if (!client) {
        x.screenshot().save(QStringLiteral(KELVARIN_ARTIFACT_DIR "/screen-after-open.png"));
        QFAIL(qPrintable(ControlsMissingAfterOpen(x)));
    }

    // Edits: each a cell click (or a level choice) and "Change it!".
    TypedEdits edits;
    auto changeSelectedTile = [&](int level, TilePosition tile) {
        const auto failure = ChangeSelectedTileAt(x, *client, original, level, tile, edits);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    };

    // In level 0, a cell inside the map and its bottom-right corner.
    const TilePosition inside{TileRow{3}, TileColumn{5}};
    const TilePosition bottomRight{TileRow{10}, TileColumn{12}};
    ClickClient(x, *client, CellCentre(inside));
    changeSelectedTile(0, inside);
    ClickClient(x, *client, CellCentre(bottomRight));
    changeSelectedTile(0, bottomRight);

    // The next level, by the list and the keyboard; its top-left tile is selected.
    ClickClient(x, *client, kLevelList);
    x.key(QStringLiteral("Down"));
    changeSelectedTile(1, {TileRow{0}, TileColumn{0}});
    QVERIFY(!QTest::currentTestFailed());

    const QImage screen = x.screenshot();
    QVERIFY(screen.copy(client->x(), x.windowPosition(*mainWindow).y(), 440, 440)
                .save(QStringLiteral(KELVARIN_ARTIFACT_DIR "/main-window-after-edits.png")));

    const auto saveFailure = SaveAsOfferedName(x, *mainWindow);
    QVERIFY2(!saveFailure, qPrintable(saveFailure.value_or(QString())));

    const auto exitFailure = ExitByFileMenu(x, *mainWindow);
    QVERIFY2(!exitFailure, qPrintable(exitFailure.value_or(QString())));
    QVERIFY2(editor.waitForFinished(20000), "the editor did not end after File > Exit");
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);

    // Only the edited cells changed, to the numbers typed.
    const auto savedFailure =
        OnlyEditsDiffer(original, ReadFileBytes(QFile::encodeName(romPath).toStdString()), edits);
    QVERIFY2(!savedFailure, qPrintable(savedFailure.value_or(QString())));

    // The placement was stored on the way out: the defaults, untouched.
    const auto placementFailure = DefaultPlacementStored(settingsHome + QStringLiteral("/KELVARIN/KELVARIN.ini"));
    QVERIFY2(!placementFailure, qPrintable(placementFailure.value_or(QString())));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
