// Quarter turn, radial gradation and hexagonal hue rotation on a 4000 x 3000
// picture, against the floor of one memory pass over the layer (a copy of
// basePixels into pixels). Each result carries x_floor: its time per run
// divided by the floor's, measured in the same process.
#include "bench/EngineBench.h"

namespace {

using engine_bench::kHeight;
using engine_bench::kWidth;

// The quarter turn swaps the size; the base layer still holds the original
// picture, so restoring the size restores the input.
void RestoreSize(CQvImage& img) {
  img.width = kWidth;
  img.height = kHeight;
}

void Run(benchmark::State& state, const std::function<void(CQvImage&)>& op) {
  engine_bench::RunAgainstFloor(state, op, RestoreSize);
}

// The turns' argument is the row pool's threads (1, or 0 for every hardware
// thread).
void BM_RotateClockwise90(benchmark::State& state) {
  engine_bench::UseThreads(state, static_cast<int>(state.range(0)));
  Run(state, [](CQvImage& img) { img.RotateClockwise90(); });
}
BENCHMARK(BM_RotateClockwise90)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate180(benchmark::State& state) {
  engine_bench::UseThreads(state, static_cast<int>(state.range(0)));
  Run(state, [](CQvImage& img) { img.Rotate180(); });
}
BENCHMARK(BM_Rotate180)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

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
