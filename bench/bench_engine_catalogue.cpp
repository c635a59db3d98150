// Quarter turn, radial gradation and hexagonal hue rotation on a 4000 x 3000
// picture, against the floor of one memory pass over the layer (a copy of
// basePixels into pixels). Each result carries x_floor: its time per run
// divided by the floor's, measured in the same process.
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
    // The quarter turn swaps the size; the base layer still holds the
    // original picture, so restoring the size restores the input.
    img.width = kWidth;
    img.height = kHeight;
  }
  state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
  state.SetBytesProcessed(state.iterations() * img.LayerBytes());
}

void BM_RotateClockwise90(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.RotateClockwise90(); });
}
BENCHMARK(BM_RotateClockwise90)->Unit(benchmark::kMillisecond);

void BM_Rotate180(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.Rotate180(); });
}
BENCHMARK(BM_Rotate180)->Unit(benchmark::kMillisecond);

void BM_GradationCircle(benchmark::State& state) {
  Run(state, [](CQvImage& img) {
    img.GradationCircle(RGB(20, 40, 200), RGB(250, 230, 10), kWidth / 2, kHeight / 2, 1.0);
  });
}
BENCHMARK(BM_GradationCircle)->Unit(benchmark::kMillisecond);

void BM_FadeOutCircle(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.FadeOutCircle(RGB(255, 255, 255), kWidth / 2, kHeight / 2, 1.0); });
}
BENCHMARK(BM_FadeOutCircle)->Unit(benchmark::kMillisecond);

void BM_HueGradationHexRotation(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.HueGradationHexRotation(40, 10, 0); });
}
BENCHMARK(BM_HueGradationHexRotation)->Unit(benchmark::kMillisecond);

void BM_HueGradationRotation(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.HueGradationRotation(10, 0); });
}
BENCHMARK(BM_HueGradationRotation)->Unit(benchmark::kMillisecond);

void BM_PatternedSphere(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.PatternedSphere(40, 3, 30, 0.8, 0, 0, 0, 2); });
}
BENCHMARK(BM_PatternedSphere)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
