// SaveLevels beside the least a save must do: open the file, write 5,577
// bytes at the level block's offset, flush them to disk and close it.

#include "core/level/rom_image.h"
#include "ratio_reporter.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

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

} // namespace

int main(int argc, char** argv)
{
    return kelvarin::bench::RunBenchmarksWithRatios(
        argc, argv, {{"BM_SaveLevels/real_time", "BM_BarePositionedWriteAndFlush/real_time", 1.5}});
}
