// DrawLevel of a level with a picture in every cell, beside the least it must
// do: load the same 143 BMP files with QImageReader.

#include "editor_bench_fixture.h"

#include <QImageReader>

namespace {

void BM_DrawLevel(benchmark::State& state)
{
    for (auto _ : state)
        kelvarin::bench::Editor().window().DrawLevel();
}
BENCHMARK(BM_DrawLevel)->UseRealTime()->Repetitions(5);

void BM_LoadSamePicturesWithQImageReader(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : kelvarin::bench::Editor().level0Pictures()) {
            QImageReader reader(path);
            benchmark::DoNotOptimize(reader.read());
        }
    }
}
BENCHMARK(BM_LoadSamePicturesWithQImageReader)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return kelvarin::bench::RunEditorBenchmarks(
        argc, argv,
        {{"BM_DrawLevel/repeats:5/real_time", "BM_LoadSamePicturesWithQImageReader/repeats:5/real_time", 1.5}});
}
