// DrawLevel of a level with a picture in every cell, until the map is on the
// display, beside the least it must do: load the same 143 picture files with
// the editor's own loader. The Windows build's counterpart of
// bench_draw_level (16-pixel pictures), for Windows and Wine, where Google
// Benchmark is not built: it times its own rounds, the two cases taking
// turns, and prints the medians, their ratio, and the median and range of
// the per-round ratios.
//
// Usage: bench_redraw_rounds [ROUNDS]    (default 21), started in the folder of
// tile pictures.

#include "core/pictures/tile_picture_path.h"
#include "pictured_level.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"
#include "support/synthetic_rom.h"
#include "ui/main_window/frm_main.h"
#include "ui/toolkit/dialog_seam.h"
#include "ui/toolkit/default_font.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kelvarin;

// Answers the Open dialog with the synthetic image.
class OpenAnswer : public toolkit::DialogProvider {
public:
    explicit OpenAnswer(QString path) : path_(std::move(path)) {}
    void ShowMessage(QWidget*, const QString& text, const QString&, toolkit::MessageIcon) override
    {
        std::fprintf(stderr, "the editor said: %s\n", qPrintable(text));
    }
    QString AskText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> AskFileName(QWidget*, const toolkit::FileDialogRequest&) override { return path_; }

private:
    QString path_;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ShowOnDisplay()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    toolkit::ApplyToolkitDefaults(app);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    const LevelGrid levels = bench::LevelsWithAPictureInEveryCell();
    QTemporaryDir dir;
    const QString romPath = dir.filePath(QStringLiteral("image.smc"));
    testing::WriteFileBytes(qt_common::ToFilesystemPath(romPath), testing::MakeSyntheticRom(levels, 3));

    EditorState state;
    state.PictureDir = qt_common::ToPictureDirectory(QDir::toNativeSeparators(QDir::currentPath()));
    QStringList pictures;
    for (int i = 0; i < kTilesPerLevel; ++i) {
        const auto path = TilePicturePath(state.PictureDir, 0, levels(0, TilePosition::FromIndex(i)));
        pictures << (path ? qt_common::FromFilesystemPath(*path) : QString());
        if (!path || !QFile::exists(pictures.last())) {
            std::fprintf(stderr, "no figures: start it in the folder of tile pictures\n");
            return 2;
        }
    }

    OpenAnswer answer(romPath);
    toolkit::ScopedDialogProvider answering(answer);
    frmMain window(state);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    window.mnuFileOpen_Click();
    ShowOnDisplay();

    std::vector<double> draws, loads, ratios;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        window.DrawLevel();
        ShowOnDisplay();
        const double draw = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        for (const QString& path : pictures) {
            if (qt_common::LoadPicture(path).isNull())
                return 2;
        }
        const double load = double(timer.nsecsElapsed()) / 1e6;
        draws.push_back(draw);
        loads.push_back(load);
        ratios.push_back(draw / load);
    }
    std::printf("platform: %s, %d rounds\n", qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("DrawLevel, 16-pixel pictures:    median %.2f ms\n", Median(draws));
    std::printf("the 143 pictures loaded:         median %.2f ms\n", Median(loads));
    std::printf("ratio of the medians: %.2f; per round: median %.2f, %.2f to %.2f\n", Median(draws) / Median(loads),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
