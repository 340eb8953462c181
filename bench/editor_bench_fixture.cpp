#include "editor_bench_fixture.h"
#include "pictured_level.h"

#include "core/level/rom_image.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"
#include "support/private_display.h"
#include "support/synthetic_rom.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace kelvarin::bench {
namespace {
EditorBenchFixture* current = nullptr;
} // namespace

EditorBenchFixture& Editor() { return *current; }

std::string PictureSideRun(const std::string& benchmark, int side)
{
    // Appended piece by piece: GCC 12 warns wrongly on one chain of + here.
    std::string name = benchmark;
    name += '/';
    name += std::to_string(side);
    name += "/real_time";
    return name;
}

void ShowOnDisplay()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

int RunEditorBenchmarks(int argc, char** argv, const std::vector<RatioPair>& pairs,
                        const std::function<int()>& afterwards)
{
    const std::string platform = TakeOption(argc, argv, "--platform=").value_or("xcb");
    std::optional<testing::PrivateDisplay> display;
    try {
        display.emplace(platform);
    } catch (const testing::DisplayNotStarted& failure) {
        std::fprintf(stderr, "no figures: the %s display could not be started: %s\n", platform.c_str(),
                     failure.what());
        return 2;
    }
    display->UseInThisProcess();
    QApplication app(argc, argv);
    if (QGuiApplication::platformName().toStdString() != platform) {
        std::fprintf(stderr, "no figures: the application runs on \"%s\", not on \"%s\"\n",
                     qPrintable(QGuiApplication::platformName()), platform.c_str());
        return 2;
    }
    std::printf("platform: %s\n", platform.c_str());
    EditorBenchFixture editor;
    current = &editor;
    int status = RunBenchmarksWithRatios(argc, argv, pairs);
    if (afterwards) {
        const int later = afterwards();
        if (status == 0)
            status = later;
    }
    current = nullptr;
    return status;
}

EditorBenchFixture::EditorBenchFixture()
    : romPath_(dir_.filePath(QStringLiteral("image.smc"))), dialogs_(romPath_), answering_(dialogs_)
{
    const LevelGrid levels = LevelsWithAPictureInEveryCell();
    testing::WriteFileBytes(qt_common::ToFilesystemPath(romPath_), testing::MakeSyntheticRom(levels, 3));

    // The build's pictures, and copies of the same names at the larger sizes.
    pictureDirs_[16] = QStringLiteral(KELVARIN_PICTURE_DIR);
    for (int side : kPictureSides) {
        if (side == 16)
            continue;
        pictureDirs_[side] = dir_.filePath(QStringLiteral("pictures%1").arg(side));
        QDir().mkpath(pictureDirs_[side]);
    }
    const PictureDirectory buildPictures = qt_common::ToPictureDirectory(pictureDirs_[16]);
    for (int i = 0; i < kTilesPerLevel; ++i) {
        const auto path = TilePicturePath(buildPictures, 0, levels(0, TilePosition::FromIndex(i)));
        const QString picture = path ? qt_common::FromFilesystemPath(*path) : QString();
        if (!path || !QFile::exists(picture))
            throw std::runtime_error("the build's picture directory is incomplete: " KELVARIN_PICTURE_DIR);
        const QString name = QFileInfo(picture).fileName();
        for (int side : kPictureSides) {
            const QString copy = QDir(pictureDirs_[side]).filePath(name);
            if (side != 16 && !QFile::exists(copy) &&
                !qt_common::LoadPicture(picture).scaled(side, side).save(copy, "BMP"))
                throw std::runtime_error("cannot write the scaled pictures");
            level0Pictures_[side] << copy;
        }
    }
    state_.Levels = levels;
    UsePictures(16);
    NewWindow();
    // The first Open reveals the map: from here on it is on screen.
    window_->mnuFileOpen_Click();
    ShowOnDisplay();
}

void EditorBenchFixture::UsePictures(int side)
{
    state_.PictureDir = qt_common::ToPictureDirectory(pictureDirs_.at(side));
}

namespace {

// Runs the event loop until the widget's window is on screen, as a
// compositor may take a few round trips to show a new window.
void WaitUntilExposed(const QWidget& widget, const char* what)
{
    const auto exposed = [&widget] { return widget.windowHandle() && widget.windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    while (!exposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (!exposed())
        throw std::runtime_error(std::string(what) + " did not come on screen");
    ShowOnDisplay();
}

} // namespace

void ShowAsBeforeAFirstOpen(frmMain& window)
{
    window.show();
    // As a user meets it before a first Open: on screen, and then its File
    // menu opened and closed again, since Open... has no other way in (no
    // shortcut key). The menu title lights up and goes out in the menu bar.
    WaitUntilExposed(window, "the main window");
    auto* fileMenu = window.findChild<QMenu*>(QStringLiteral("mnuFile"));
    if (!fileMenu)
        throw std::runtime_error("the main window has no File menu");
    window.menuBar()->setActiveAction(fileMenu->menuAction());
    WaitUntilExposed(*fileMenu, "the File menu");
    fileMenu->hide();
    ShowOnDisplay();
}

void EditorBenchFixture::NewWindow()
{
    window_.reset();
    window_ = std::make_unique<frmMain>(state_);
    ShowAsBeforeAFirstOpen(*window_);
}

} // namespace kelvarin::bench
