// File > Open... of a ROM image (check, load and the first DrawLevel) beside
// the bare reads of the same bytes and the same 143 picture files.

#include "editor_bench_fixture.h"
#include "level/rom_image.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace {

kelvarin::bench::EditorBenchFixture* fixture = nullptr;

void BM_OpenRomImage(benchmark::State& state)
{
    kelvarin::bench::FixedAnswerDialogs dialogs(fixture->romPath());
    kelvarin::toolkit::ScopedDialogProvider answering(dialogs);
    for (auto _ : state)
        fixture->window().mnuFileOpen_Click();
}
BENCHMARK(BM_OpenRomImage)->UseRealTime()->Repetitions(5);

// The same bytes read with nothing around them: length and title, then the
// level block, each from its own opening, then the pictures.
void BM_BareReadsOfTheSameBytes(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(fixture->romPath());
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
        for (const QString& picture : fixture->level0Pictures()) {
            QImageReader reader(picture);
            benchmark::DoNotOptimize(reader.read());
        }
    }
}
BENCHMARK(BM_BareReadsOfTheSameBytes)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelvarin::bench::EditorBenchFixture editor;
    fixture = &editor;
    return kelvarin::bench::RunBenchmarksWithRatios(
        argc, argv, {{"BM_OpenRomImage/repeats:5/real_time", "BM_BareReadsOfTheSameBytes/repeats:5/real_time", 1.5}});
}
