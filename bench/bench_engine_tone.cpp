// Tone maps and blinds on a 4000 x 3000 picture, against the floor of one
// memory pass over the layer (a copy of basePixels into pixels). Each result
// carries x_floor: its time per run divided by the floor's, measured in the
// same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "model/image/CQvImage.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

CQvImage& Picture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(1);
    for (long long i = 0; i < p->LayerBytes(); ++i) p->basePixels[i] = static_cast<BYTE>(gen() >> 7);
    p->EnsurePixels();
    return p;
  }();
  return *img;
}

// Seconds per copy of the whole layer, best of several runs.
double FloorSeconds() {
  static const double seconds = [] {
    CQvImage& img = Picture();
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
      benchmark::ClobberMemory();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (s < best) best = s;
    }
    return best;
  }();
  return seconds;
}

void Run(benchmark::State& state, const std::function<void(CQvImage&)>& op) {
  CQvImage& img = Picture();
  const double floor = FloorSeconds();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    op(img);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
  state.SetBytesProcessed(state.iterations() * img.LayerBytes());
}

}  // namespace

static void BM_MemoryPass(benchmark::State& s) {
  Run(s, [](CQvImage& i) {
    std::memcpy(i.pixels, i.basePixels, static_cast<std::size_t>(i.LayerBytes()));
  });
}
static void BM_MapLevels(benchmark::State& s) { Run(s, [](CQvImage& i) { i.MapLevels(0, 255, 50, 205, 0); }); }
static void BM_MapLevelsRed(benchmark::State& s) { Run(s, [](CQvImage& i) { i.MapLevels(0, 255, 50, 205, 1); }); }
static void BM_CorrectGamma(benchmark::State& s) { Run(s, [](CQvImage& i) { i.CorrectGamma(1.8, 1.0, 0.6); }); }
static void BM_Invert(benchmark::State& s) { Run(s, [](CQvImage& i) { i.Invert(); }); }
static void BM_ToGrayscale(benchmark::State& s) { Run(s, [](CQvImage& i) { i.ToGrayscale(); }); }
static void BM_Posterize(benchmark::State& s) { Run(s, [](CQvImage& i) { i.Posterize(4); }); }
static void BM_TwoTone(benchmark::State& s) { Run(s, [](CQvImage& i) { i.TwoTone(128); }); }
static void BM_MetalColor(benchmark::State& s) { Run(s, [](CQvImage& i) { i.MetalColor(40); }); }
static void BM_BlindsVertical(benchmark::State& s) { Run(s, [](CQvImage& i) { i.BlindsVertical(30, 3.0); }); }
static void BM_BlindsHorizontal(benchmark::State& s) { Run(s, [](CQvImage& i) { i.BlindsHorizontal(30, 3.0); }); }
static void BM_BlindsRightDiagonal(benchmark::State& s) { Run(s, [](CQvImage& i) { i.BlindsRightDiagonal(30, 3.0); }); }
static void BM_FlipHorizontal(benchmark::State& s) { Run(s, [](CQvImage& i) { i.FlipHorizontal(); }); }

BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapLevels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapLevelsRed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrectGamma)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToGrayscale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Posterize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoTone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MetalColor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlindsVertical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlindsHorizontal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlindsRightDiagonal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlipHorizontal)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
