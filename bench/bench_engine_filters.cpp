// The heavy neighbourhood effects on a 4000 x 3000 picture, each beside the
// straightforward reading it must match byte for byte, shared with the tests
// (the references run once; compare the two times for the speed-up): brightness maximum over the
// radius-20 disc, light cloud at radius 150 with the default threshold,
// 11 x 11 focus correction, and the colour and mono error diffusions.
// The picture is photo-like: smooth shading with grain and a few hundred
// saturated highlights of varied size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/FilterReferences.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

CQvImage& Picture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> grain(-20, 20);
    const long long stride = p->Stride();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c) {
          const double shade = 110 + 70 * std::sin(x / 97.0 + c) * std::cos(y / 71.0);
          p->basePixels[y * stride + x * 3 + c] =
              static_cast<BYTE>(std::clamp(static_cast<int>(shade) + grain(gen), 0, 240));
        }
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), radius(2, 14),
        bright(230, 255);
    for (int spot = 0; spot < 400; ++spot) {
      const int cx = px(gen), cy = py(gen), r = radius(gen);
      for (int y = std::max(0, cy - r); y <= std::min(kHeight - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(kWidth - 1, cx + r); ++x) {
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
          BYTE* q = p->basePixels + y * stride + x * 3;
          q[0] = static_cast<BYTE>(bright(gen));
          q[1] = static_cast<BYTE>(bright(gen));
          q[2] = 255;
        }
    }
    p->EnsurePixels();
    return p;
  }();
  return *img;
}

// As the effect commands leave it: pixels equal to basePixels.
void ResetPixels(CQvImage& img) {
  std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
}

// The test host keeps the progress in memory and the processing flag set, so
// the cancellable correction runs through.
template <class Op>
void Run(benchmark::State& state, Op op) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  CQvImage& img = Picture();
  for (auto _ : state) {
    state.PauseTiming();
    ResetPixels(img);
    state.ResumeTiming();
    op(img);
    benchmark::ClobberMemory();
  }
}

// The 11 x 11 smoothing kernel: weights falling off from the centre.
std::vector<short> FocusKernel(int* divisor) {
  std::vector<short> k(121);
  *divisor = 0;
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) {
      k[i * 11 + j] = static_cast<short>(40 - 3 * (std::abs(i - 5) + std::abs(j - 5)));
      *divisor += k[i * 11 + j];
    }
  return k;
}

// ---- benchmarks --------------------------------------------------------

void BrightnessMaxDisc20(benchmark::State& s) { Run(s, [](CQvImage& img) { img.BrightnessMax(20, 0); }); }
void BrightnessMaxDisc20Reference(benchmark::State& s) {
  Run(s, [](CQvImage& img) { benchmark::DoNotOptimize(reference::Rank(img, 20, 0, true)); });
}
void LightCloud150(benchmark::State& s) { Run(s, [](CQvImage& img) { img.LightCloud(150, 255); }); }
void LightCloud150Reference(benchmark::State& s) {
  Run(s, [](CQvImage& img) { benchmark::DoNotOptimize(reference::Light(img, 150, 255, {})); });
}
void CorrectFocus11(benchmark::State& s) {
  int divisor = 0;
  const std::vector<short> k = FocusKernel(&divisor);
  Run(s, [&](CQvImage& img) { img.CorrectFocus(k.data(), 11, divisor, 1.5f); });
}
void CorrectFocus11Reference(benchmark::State& s) {
  int divisor = 0;
  const std::vector<short> k = FocusKernel(&divisor);
  Run(s, [&](CQvImage& img) {
    benchmark::DoNotOptimize(reference::KernelSum(img, k.data(), 11, divisor, true, 1.5f));
  });
}
void ErrorDiffusionColor(benchmark::State& s) { Run(s, [](CQvImage& img) { img.ErrorDiffusionColor(); }); }
void ErrorDiffusionColorReference(benchmark::State& s) {
  Run(s, [](CQvImage& img) {
    benchmark::DoNotOptimize(reference::ErrorDiffusion(img, reference::DiffusionColor));
  });
}
void ErrorDiffusionMono(benchmark::State& s) { Run(s, [](CQvImage& img) { img.ErrorDiffusionMono(); }); }
void ErrorDiffusionMonoReference(benchmark::State& s) {
  Run(s, [](CQvImage& img) {
    benchmark::DoNotOptimize(reference::ErrorDiffusion(img, reference::DiffusionMono));
  });
}

}  // namespace

BENCHMARK(BrightnessMaxDisc20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BrightnessMaxDisc20Reference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LightCloud150)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LightCloud150Reference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CorrectFocus11)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CorrectFocus11Reference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ErrorDiffusionColor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ErrorDiffusionColorReference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ErrorDiffusionMono)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ErrorDiffusionMonoReference)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
