// File > Open... of a ROM image (check, load and the first DrawLevel) beside
// the bare reads of the same bytes and the same 143 picture files.

#include "editor_bench_fixture.h"
#include "core/level/rom_image.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace {

void BM_OpenRomImage(benchmark::State& state)
{
    kelvarin::bench::FixedAnswerDialogs dialogs(kelvarin::bench::Editor().romPath());
    kelvarin::toolkit::ScopedDialogProvider answering(dialogs);
    for (auto _ : state)
        kelvarin::bench::Editor().window().mnuFileOpen_Click();
}
BENCHMARK(BM_OpenRomImage)->UseRealTime()->Repetitions(5);

// The same bytes read with nothing around them: length and title, then the
// level block, each from its own opening, then the pictures.
void BM_BareReadsOfTheSameBytes(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(kelvarin::bench::Editor().romPath());
    std::array<char, 5577> block{};
    for (auto _ : state) {
        int fd = ::open(path.constData(), O_RDONLY);
        struct stat st{};
        ::fstat(fd, &st);
        benchmark::DoNotOptimize(::pread(fd, block.data(), 21, kelvarin::kRomTitleOffset));
        ::close(fd);
        fd = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::pread(fd, block.data(), block.size(), kelvarin::kLevelBlockOffset));
        ::close(fd);
        for (const QString& picture : kelvarin::bench::Editor().level0Pictures()) {
            QImageReader reader(picture);
            benchmark::DoNotOptimize(reader.read());
        }
    }
}
BENCHMARK(BM_BareReadsOfTheSameBytes)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return kelvarin::bench::RunEditorBenchmarks(
        argc, argv, {{"BM_OpenRomImage/repeats:5/real_time", "BM_BareReadsOfTheSameBytes/repeats:5/real_time", 1.5}});
}
