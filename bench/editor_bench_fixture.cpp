#include "editor_bench_fixture.h"

#include "core/level/rom_image.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/file_paths.h"
#include "support/synthetic_rom.h"

#include <QApplication>
#include <QFile>

#include <stdexcept>

namespace kelvarin::bench {
namespace {
EditorBenchFixture* current = nullptr;
} // namespace

EditorBenchFixture& Editor() { return *current; }

int RunEditorBenchmarks(int argc, char** argv, const std::vector<RatioPair>& pairs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EditorBenchFixture editor;
    current = &editor;
    const int status = RunBenchmarksWithRatios(argc, argv, pairs);
    current = nullptr;
    return status;
}

EditorBenchFixture::EditorBenchFixture()
{
    // Level 0 cycles through every object number that has a picture there.
    std::vector<ObjectNumber> pictured;
    for (int n = 0; n <= 255; ++n) {
        if (TilePictureFileName(0, static_cast<ObjectNumber>(n)))
            pictured.push_back(static_cast<ObjectNumber>(n));
    }
    LevelGrid levels = testing::RandomLevelGrid(7);
    for (int i = 0; i < kTilesPerLevel; ++i)
        levels(0, TileRow(i), TileColumn(i)) = pictured[static_cast<std::size_t>(i) % pictured.size()];

    romPath_ = dir_.filePath(QStringLiteral("image.smc"));
    testing::WriteFileBytes(qt_common::ToFilesystemPath(romPath_), testing::MakeSyntheticRom(levels, 3));

    state_.PictureDir = qt_common::ToPictureDirectory(QStringLiteral(KELVARIN_PICTURE_DIR));
    for (int i = 0; i < kTilesPerLevel; ++i) {
        const auto path = TilePicturePath(state_.PictureDir, 0, levels(0, TileRow(i), TileColumn(i)));
        const QString picture = path ? qt_common::FromFilesystemPath(*path) : QString();
        if (!path || !QFile::exists(picture))
            throw std::runtime_error("the build's picture directory is incomplete: " KELVARIN_PICTURE_DIR);
        level0Pictures_ << picture;
    }
    state_.LevelGrid = levels;

    window_ = std::make_unique<frmMain>(state_);
    window_->show();
    QApplication::processEvents();
}

} // namespace kelvarin::bench
