// The mosaic dialogs' previews on a 6000 x 4000 picture at their default
// settings: taking the region of the preview frame's size out of the picture
// (the middle of it) and computing the effect on it, which is what a slider
// release or a thumbnail release costs beyond drawing. Goal: each under
// 30 ms. Region sizes are the preview frames' sizes in pixels.
#include <benchmark/benchmark.h>

#include "bench/PreviewBench.h"
#include "effects/previews/MosaicPreviews.h"

namespace {

using preview::Region;

void Run(benchmark::State& state, int w, int h, const bench::PreviewFn& preview) {
  bench::RunPreview(state, w, h, preview);
}

void BM_Circle(benchmark::State& s) {
  Run(s, 261, 299, [](const Region& r) { return preview::CircleMosaic(r, 10, 0); });
}
void BM_BeadsSingle(benchmark::State& s) {
  Run(s, 269, 282, [](const Region& r) { return preview::Beads(r, 10, 100, 10.0, 0, false); });
}
void BM_MosaicNormal(benchmark::State& s) {
  Run(s, 107, 122, [](const Region& r) { return preview::Mosaic(r, 1, 10, 10, 0, 0); });
}
void BM_MosaicGaps(benchmark::State& s) {
  Run(s, 107, 122, [](const Region& r) { return preview::Mosaic(r, 3, 10, 10, 4, 4); });
}
void BM_MosaicBrick(benchmark::State& s) {
  Run(s, 107, 122, [](const Region& r) { return preview::Mosaic(r, 5, 10, 10, 4, 25); });
}
void BM_TileHexagons(benchmark::State& s) {
  Run(s, 227, 248, [](const Region& r) { return preview::TileMosaic(r, 2, 20); });
}
void BM_TileTriangles(benchmark::State& s) {
  Run(s, 227, 248, [](const Region& r) { return preview::TileMosaic(r, 0, 20); });
}
// 細かさ starts at 1080 on 6000 x 4000: 159 x 1080 / 6000 = 28 columns, 18 rows.
void BM_RandomTriangles(benchmark::State& s) {
  Run(s, 159, 176, [](const Region& r) { return preview::RandomShapeMosaic(r, 0, 28, 18); });
}
void BM_CrystalUp(benchmark::State& s) {
  Run(s, 269, 282, [](const Region& r) { return preview::Crystal(r, 10, 100, 10.0, true); });
}
void BM_Weave(benchmark::State& s) {
  Run(s, 269, 177, [](const Region& r) { return preview::Weave(r, 10, 100, 10.0, 5); });
}
void BM_Cylinder(benchmark::State& s) {
  Run(s, 291, 330, [](const Region& r) { return preview::Cylinder(r, 100, 50, 100, 5.0, false, 1, false); });
}

BENCHMARK(BM_Circle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeadsSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MosaicNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MosaicGaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MosaicBrick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileHexagons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrystalUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Weave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cylinder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
