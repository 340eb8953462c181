// DrawLevel of a level with a picture in every cell, until the map is on the
// display, beside the least it must do: load the same 143 picture files with
// the editor's own loader into images. Pictures of 16, 64 and 256 pixels a
// side, measured and baseline runs interleaved.

#include "editor_bench_fixture.h"

#include "qt_common/picture_loading.h"

namespace {

using kelvarin::bench::Editor;

void BM_DrawLevel(benchmark::State& state)
{
    const int side = int(state.range(0));
    Editor().UsePictures(side);
    for (auto _ : state) {
        Editor().window().DrawLevel();
        kelvarin::bench::ShowOnDisplay();
    }
    Editor().UsePictures(16);
}
BENCHMARK(BM_DrawLevel)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_LoadSamePictures(benchmark::State& state)
{
    const QStringList& pictures = Editor().level0Pictures(int(state.range(0)));
    for (auto _ : state) {
        for (const QString& path : pictures)
            benchmark::DoNotOptimize(kelvarin::qt_common::LoadPicture(path));
    }
}
BENCHMARK(BM_LoadSamePictures)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using kelvarin::bench::PictureSideRun;
    std::vector<kelvarin::bench::RatioPair> pairs;
    for (int side : kelvarin::bench::kPictureSides)
        pairs.push_back({PictureSideRun("BM_DrawLevel", side), PictureSideRun("BM_LoadSamePictures", side), 1.3});
    return kelvarin::bench::RunEditorBenchmarks(argc, argv, pairs);
}
