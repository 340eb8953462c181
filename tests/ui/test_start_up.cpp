// Start-up: the picture directory is the working directory at start, for the
// whole run, and the main window opens with only the empty progress bar.

#include "support/editor_fixture.h"
#include "support/picture_folder.h"
#include "app/start_up.h"
#include "qt_common/file_paths.h"
#include "ui/toolkit/default_font.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/progress_bar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

// Runs the program's start-up inside a test and then opens a file while the working directory
// points elsewhere. The single test fills one temporary directory with pictures, starts from it,
// moves to a second one and opens a made-up ROM there through a fake file dialog. The colour drawn
// for a tile shows which directory the pictures came from. cleanup() puts the working directory
// back.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends the standard paths to separate locations, away from the user's own settings
    // and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { QDir::setCurrent(startDir_); }
    void picturesAreReadFromTheStartingDirectoryForTheWholeRun();

private:
    // Taken when the test object is built, before any test has changed the directory.
    QString startDir_ = QDir::currentPath();
};

void TestStartUp::picturesAreReadFromTheStartingDirectoryForTheWholeRun()
{
    QTemporaryDir pictures, elsewhere;
    QVERIFY(pictures.isValid() && elsewhere.isValid());
    WriteSolidPictures(pictures.path());
    QVERIFY(QDir::setCurrent(pictures.path()));

    FakeDialogs dialogs;
    // While this object lives, dialogs are answered by the fake, so opening a file does not wait
    // for a user.
    toolkit::ScopedDialogProvider seam(dialogs);
    StartUpModule module;
    Main(module);
    QVERIFY(module.mainWindow && module.mainWindow->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(module.mainWindow.get()));

    QCOMPARE(qt_common::FromPictureDirectory(module.state.PictureDir), QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(module.state.Levels, LevelGrid{});
    QCOMPARE(QApplication::font(), toolkit::DefaultApplicationFont());
    QCOMPARE(module.mainWindow->windowTitle(), QStringLiteral("Kelvarin"));
    // The windows carry the logo; the desktop knows the program by its launcher.
    QCOMPARE(QApplication::windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32),
             QImage(QStringLiteral(":/kelvarin/about/design_logo.bmp")).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.kelvarin.Kelvarin"));
    QVERIFY(module.mainWindow->findChild<toolkit::ProgressBar*>()->isVisible());
    QVERIFY(!module.mainWindow->findChild<toolkit::ImageCell*>(QStringLiteral("Image1(0)"))->isVisible());

    // The working directory moves; a file is opened from there.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString rom = QDir(elsewhere.path()).filePath(QStringLiteral("levels.smc"));
    const LevelGrid levels = PatternLevelGrid();
    WriteFileBytes(qt_common::ToFilesystemPath(rom), MakeSyntheticRom(levels));
    // The answer has to be queued before the action is triggered, because the dialog is asked for
    // during trigger().
    dialogs.fileAnswers.push_back(rom);
    module.mainWindow->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();

    // A failure to open would be reported in a message box, so an empty list comes before looking
    // at pixels.
    QVERIFY(dialogs.messages.isEmpty());
    const QImage shot = module.mainWindow->ClientArea()->grab().toImage();
    // Tile 3 of level 0 holds 3: COMMON3.bmp from the starting directory.
    QCOMPARE(EditorFixture::CellColour(shot, 3), SolidPictureColour(QStringLiteral("COMMON3.bmp")));
    QCOMPARE(qt_common::FromPictureDirectory(module.state.PictureDir),
             QDir::toNativeSeparators(QDir(pictures.path()).absolutePath()));
}

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
