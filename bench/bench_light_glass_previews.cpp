// The light, glass, metal, liquid, painting, pyramid and Japanese-paper
// dialogs' previews on a 6000 x 4000 picture at their default settings: the
// region of the preview frame's size taken out of the picture's middle and
// the effect computed on it, which is what a slider or thumbnail release
// costs beyond drawing. Goal: each under 30 ms. The light diffusions are the
// slow dialogs: their worst case (radius 150, threshold 0) has a goal of
// 1 s, timed on random bytes and on a photo-like picture of smooth
// gradients with a fine texture. Region sizes are the frames' sizes in
// pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PreviewBench.h"
#include "effects/previews/GlassPreviews.h"
#include "effects/previews/LightPreviews.h"
#include "effects/previews/MetalPreviews.h"
#include "effects/previews/PaintingPreviews.h"

namespace {

using preview::Region;

void Run(benchmark::State& state, int w, int h, const bench::PreviewFn& preview,
         CQvImage& img = bench::RandomPicture()) {
  bench::RunPreview(state, w, h, preview, img);
}

const std::vector<int> kLine{0}, kCross{45, -45}, kSnow{-30, 30, 90};

void BM_LightCloud(benchmark::State& s) {
  Run(s, 161, 173, [](const Region& r) { return preview::LightCloud(r, 20, 255); });
}
void BM_LightSnow(benchmark::State& s) {
  Run(s, 149, 173, [](const Region& r) { return preview::LightLines(r, 20, kSnow, 255); });
}
void BM_LightCloudWorst(benchmark::State& s) {
  Run(s, 161, 173, [](const Region& r) { return preview::LightCloud(r, 150, 0); });
}
void BM_LightCloudWorstPhoto(benchmark::State& s) {
  Run(s, 161, 173, [](const Region& r) { return preview::LightCloud(r, 150, 0); }, bench::PhotoLikePicture());
}
void BM_LightLineWorst(benchmark::State& s) {
  Run(s, 153, 174, [](const Region& r) { return preview::LightLines(r, 150, kLine, 0); });
}
void BM_LightCrossWorst(benchmark::State& s) {
  Run(s, 147, 174, [](const Region& r) { return preview::LightLines(r, 150, kCross, 0); });
}
void BM_LightSnowWorst(benchmark::State& s) {
  Run(s, 149, 173, [](const Region& r) { return preview::LightLines(r, 150, kSnow, 0); });
}
void BM_LightSnowWorstPhoto(benchmark::State& s) {
  Run(s, 149, 173, [](const Region& r) { return preview::LightLines(r, 150, kSnow, 0); }, bench::PhotoLikePicture());
}
// The light-source dialog's picture of 225 x 150 pixels (scale 0.0375):
// centre, spread and size of the defaults scaled.
void BM_LightSphere(benchmark::State& s) {
  Run(s, 225, 150, [](const Region& r) { return preview::LightSphere(r, 112, 75, 135, 13, 0xFFFFFF); });
}
void BM_LightCrossLaser(benchmark::State& s) {
  Run(s, 225, 150, [](const Region& r) { return preview::LightCrossLaser(r, 112, 75, 135, 13, 0xFFFFFF); });
}
void BM_PictureFrame(benchmark::State& s) {
  Run(s, 225, 150, [](const Region& r) { return preview::PictureFrame(r, 7, 0xFFFFFF); });
}
void BM_Pyramid(benchmark::State& s) {
  Run(s, 216, 171, [](const Region& r) { return preview::Pyramid(r, 40, 40, 20, 20); });
}
void BM_GlassTriangles(benchmark::State& s) {
  Run(s, 254, 257, [](const Region& r) { return preview::GlassTriangles(r, 10, 10); });
}
void BM_GlassRhombuses(benchmark::State& s) {
  Run(s, 254, 257, [](const Region& r) { return preview::GlassRhombuses(r, 10, 10); });
}
void BM_GlassHexagons(benchmark::State& s) {
  Run(s, 254, 257, [](const Region& r) { return preview::GlassHexagons(r, 10, 10); });
}
void BM_Metal(benchmark::State& s) {
  Run(s, 206, 173, [](const Region& r) { return preview::Metal(r, 70, true); });
}
void BM_MoltenMetal(benchmark::State& s) {
  Run(s, 201, 161, [](const Region& r) { return preview::MoltenMetal(r, 1, 70, true); });
}
void BM_MoltenMetalFivePasses(benchmark::State& s) {
  Run(s, 201, 161, [](const Region& r) { return preview::MoltenMetal(r, 5, 70, false); });
}
void BM_Illustration(benchmark::State& s) {
  Run(s, 201, 161, [](const Region& r) { return preview::Illustration(r, 31, 50); });
}
void BM_Painting(benchmark::State& s) {
  Run(s, 197, 149, [](const Region& r) { return preview::Painting(r, 3, 24); });
}
void BM_PaintingRadius7(benchmark::State& s) {
  Run(s, 197, 149, [](const Region& r) { return preview::Painting(r, 7, 112); });
}
// 粗さ starts at 6000 / 100 = 60.
void BM_JapanesePaper(benchmark::State& s) {
  Run(s, 197, 140, [](const Region& r) { return preview::JapanesePaper(r, 3, 24, 60); });
}

BENCHMARK(BM_LightCloud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightSnow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightCloudWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightCloudWorstPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightLineWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightCrossWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightSnowWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightSnowWorstPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightCrossLaser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassRhombuses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassHexagons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Metal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoltenMetal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoltenMetalFivePasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Illustration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Painting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintingRadius7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JapanesePaper)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
