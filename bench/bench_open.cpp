// File > Open... of a ROM image (check, load and DrawLevel, until the map is
// on the display), the first one of a window (its controls revealed) apart
// from a re-open, beside the reads and loads it needs: the same ROM bytes and
// the same 143 pictures loaded with the editor's own loader. Pictures of 16,
// 64 and 256 pixels a side, measured and baseline runs interleaved. Last, the
// resident memory before and after a first Open with 256-pixel pictures.
//
// A first Open begins just after a new window was made and shown, with the
// processor's caches full of that work and not of loading pictures; with
// small pictures that alone makes the same loads take a tenth to a third
// longer. So its baseline does its reads and loads in that same state, just
// after a new window of its own. The baseline of back-to-back loads, with
// warm caches, is printed beside it for comparison, without a target.

#include "editor_bench_fixture.h"
#include "core/level/rom_image.h"
#include "qt_common/picture_loading.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using kelvarin::bench::Editor;

// File > Open... until the map is on the display: the timed work, in one
// function of its own so that a profiler can single it out.
[[gnu::noinline]] void OpenAndShow()
{
    Editor().window().mnuFileOpen_Click();
    kelvarin::bench::ShowOnDisplay();
}

void BM_FirstOpen(benchmark::State& state)
{
    Editor().UsePictures(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Editor().NewWindow();
        state.ResumeTiming();
        OpenAndShow();
    }
    Editor().UsePictures(16);
}
BENCHMARK(BM_FirstOpen)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_ReOpen(benchmark::State& state)
{
    Editor().UsePictures(int(state.range(0)));
    for (auto _ : state)
        OpenAndShow();
    Editor().UsePictures(16);
}
BENCHMARK(BM_ReOpen)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

// The same bytes read with nothing around them: length and title, then the
// level block, each from its own opening, then the pictures; right after a
// new window when asked, as a first Open is.
void ReadsAndLoads(benchmark::State& state, bool afterNewWindow)
{
    const QByteArray path = QFile::encodeName(Editor().romPath());
    const QStringList& pictures = Editor().level0Pictures(int(state.range(0)));
    std::array<char, 5577> block{};
    for (auto _ : state) {
        if (afterNewWindow) {
            state.PauseTiming();
            Editor().NewWindow();
            state.ResumeTiming();
        }
        int fd = ::open(path.constData(), O_RDONLY);
        struct stat st{};
        ::fstat(fd, &st);
        benchmark::DoNotOptimize(::pread(fd, block.data(), 21, kelvarin::kRomTitleOffset));
        ::close(fd);
        fd = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::pread(fd, block.data(), block.size(), kelvarin::kLevelBlockOffset));
        ::close(fd);
        for (const QString& picture : pictures)
            benchmark::DoNotOptimize(kelvarin::qt_common::LoadPicture(picture));
    }
}
void BM_ReadsAndLoads(benchmark::State& state) { ReadsAndLoads(state, false); }
BENCHMARK(BM_ReadsAndLoads)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_ReadsAndLoadsAfterNewWindow(benchmark::State& state) { ReadsAndLoads(state, true); }
BENCHMARK(BM_ReadsAndLoadsAfterNewWindow)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return value;
}

void ReportMemoryOfAnOpen()
{
    Editor().UsePictures(256);
    Editor().NewWindow();
    const long before = ResidentKiB();
    Editor().window().mnuFileOpen_Click();
    kelvarin::bench::ShowOnDisplay();
    const long after = ResidentKiB();
    std::printf("\nresident memory around a first Open with 256 x 256 pictures: %ld KiB before, %ld KiB after, "
                "ratio %.2f (target 1.20)\n",
                before, after, before > 0 ? double(after) / double(before) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    using kelvarin::bench::PictureSideRun;
    std::vector<kelvarin::bench::RatioPair> pairs;
    for (int side : kelvarin::bench::kPictureSides) {
        const std::string firstOpen = PictureSideRun("BM_FirstOpen", side);
        const std::string readsAndLoads = PictureSideRun("BM_ReadsAndLoads", side);
        pairs.push_back({firstOpen, PictureSideRun("BM_ReadsAndLoadsAfterNewWindow", side), 1.5});
        pairs.push_back({firstOpen, readsAndLoads, std::nullopt});
        pairs.push_back({PictureSideRun("BM_ReOpen", side), readsAndLoads, 1.3});
    }
    return kelvarin::bench::RunEditorBenchmarks(argc, argv, pairs, ReportMemoryOfAnOpen);
}
