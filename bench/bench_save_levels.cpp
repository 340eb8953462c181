// SaveLevels beside the least an all-or-nothing save of the same bytes must
// do: write the whole image to a new file beside the old one, flush it, rename
// it over the old one and flush the folder. The bare in-place write of the
// level block, which a crash could tear, is shown for comparison.

#include "core/level/rom_image.h"
#include "ratio_reporter.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ScratchRom {
    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("image.smc")).toStdString();

    ScratchRom()
    {
        std::vector<char> bytes(kelvarin::kRomImageSize, 0);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

void BM_SaveLevels(benchmark::State& state)
{
    ScratchRom rom;
    kelvarin::LevelGrid grid;
    for (auto _ : state) {
        grid.cells()[0] = static_cast<kelvarin::ObjectNumber>(state.iterations());
        kelvarin::SaveLevels(rom.path, grid);
    }
}
BENCHMARK(BM_SaveLevels)->UseRealTime();

void BM_BarePositionedWriteAndFlush(benchmark::State& state)
{
    ScratchRom rom;
    std::vector<unsigned char> block(kelvarin::kLevelBlockSize, 0);
    for (auto _ : state) {
        block[0] = static_cast<unsigned char>(state.iterations());
        const int fd = ::open(rom.path.c_str(), O_WRONLY);
        benchmark::DoNotOptimize(::pwrite(fd, block.data(), block.size(), kelvarin::kLevelBlockOffset));
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_BarePositionedWriteAndFlush)->UseRealTime();

void BM_BareWriteFlushAndRename(benchmark::State& state)
{
    ScratchRom rom;
    std::vector<unsigned char> image(kelvarin::kRomImageSize, 0);
    const std::string temporary = rom.path + ".new";
    const std::string folder = rom.dir.path().toStdString();
    for (auto _ : state) {
        image[kelvarin::kLevelBlockOffset] = static_cast<unsigned char>(state.iterations());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        benchmark::DoNotOptimize(::write(fd, image.data(), image.size()));
        ::fsync(fd);
        ::fchmod(fd, 0644);
        ::close(fd);
        ::rename(temporary.c_str(), rom.path.c_str());
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
}
BENCHMARK(BM_BareWriteFlushAndRename)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return kelvarin::bench::RunBenchmarksWithRatios(
        argc, argv,
        {{"BM_SaveLevels/real_time", "BM_BareWriteFlushAndRename/real_time", 1.5},
         {"BM_SaveLevels/real_time", "BM_BarePositionedWriteAndFlush/real_time", std::nullopt}});
}
