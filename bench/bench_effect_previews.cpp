// The blur, brightness maximum and minimum, shake direction, custom filter,
// add-noise and enhancement previews on a 6000 x 4000 picture: one recompute
// (the region taken from the layer, then the preview routine) at the dialog's
// preview size and default values; the goal is 30 ms each. Then the custom
// filter's whole-picture 11 x 11 convolution beside the image's convolution
// with the strong blur's 11 x 11 pyramid (goal: at most 1.5 times).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>

#include "bench/BenchShapes.h"
#include "effects/engine/EffectKernels.h"
#include "effects/previews/GaussianPreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/NoiseDotsPreview.h"
#include "effects/previews/RankPreviews.h"
#include "model/image/CQvImage.h"

namespace {

using bench::kHeight;
using bench::kWidth;

CQvImage& Photo() {
  static std::unique_ptr<CQvImage> img = [] {
    auto p = std::make_unique<CQvImage>(kWidth, kHeight, 0, 0, 0);
    bench::FillBaseWithNoise(*p);
    p->EnsurePixels();
    std::memcpy(p->pixels, p->basePixels, static_cast<size_t>(p->LayerBytes()));
    return p;
  }();
  return *img;
}

// Preview frames in pixels: dialog units x 6 / 4 across and x 12 / 8 down.
struct Frame {
  int width, height;
};
constexpr Frame FromUnits(int x, int y) { return {(x * 6 + 2) / 4, (y * 12 + 4) / 8}; }
constexpr Frame kBlurFrame = FromUnits(95, 111);
constexpr Frame kMinMaxFrame = FromUnits(158, 115);
constexpr Frame kShakeFrame = FromUnits(124, 115);
constexpr Frame kCustomFrame = FromUnits(117, 95);
constexpr Frame kNoiseFrame = FromUnits(136, 121);
constexpr Frame kEnhanceFrame = FromUnits(94, 109);

void Recompute(benchmark::State& state, Frame frame,
               const std::function<preview::Region(const preview::Region&)>& routine) {
  CQvImage& img = Photo();
  for (auto _ : state) {
    const preview::Region region = preview::ExtractRegion(img.pixels, img.width, img.height, 1000, 1000,
                                                          frame.width, frame.height);
    benchmark::DoNotOptimize(routine(region).bgr.data());
  }
}

}  // namespace

static void BM_BlurPreview(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Recompute(state, kBlurFrame, [mode](const preview::Region& r) {
    switch (mode) {
      case 1: return preview::ConvolveInterior(r, kernels::BlurPyramid(1));
      case 2: return preview::ConvolveInterior(r, kernels::Sharpen(1));
      case 3: return preview::ConvolveRepeated(r, kernels::BlurPyramid(5), 2);
      case 4: return preview::Gaussian(r, 5, preview::GaussianAxes::kBoth);
      case 5: return preview::Gaussian(r, 5, preview::GaussianAxes::kRows);
      default: return preview::Gaussian(r, 5, preview::GaussianAxes::kColumns);
    }
  });
}
BENCHMARK(BM_BlurPreview)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

static void BM_BrightnessMaxPreview(benchmark::State& state) {
  Recompute(state, kMinMaxFrame,
            [](const preview::Region& r) { return preview::BrightnessExtremes(r, 10, 0, true); });
}
BENCHMARK(BM_BrightnessMaxPreview)->Unit(benchmark::kMillisecond);

static void BM_ShakeDirectionPreview(benchmark::State& state) {
  Recompute(state, kShakeFrame, [](const preview::Region& r) {
    return preview::ConvolveInterior(r, kernels::Shake(0, kernels::RowOrder::kScreen));
  });
}
BENCHMARK(BM_ShakeDirectionPreview)->Unit(benchmark::kMillisecond);

static void BM_CustomFilterPreview(benchmark::State& state) {
  int cells[121] = {};
  cells[60] = 1;
  Recompute(state, kCustomFrame, [&](const preview::Region& r) { return preview::CustomFilter(r, cells, 1); });
}
BENCHMARK(BM_CustomFilterPreview)->Unit(benchmark::kMillisecond);

static void BM_AddNoisePreview(benchmark::State& state) {
  const bool random = state.range(0) != 0;
  Recompute(state, kNoiseFrame, [random](const preview::Region& r) {
    preview::Region shown = r;
    preview::PaintNoiseDots(shown, 255, 255, 255, 1, 100, random);
    return shown;
  });
}
BENCHMARK(BM_AddNoisePreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Modes 4 to 9 of the enhancement dialog at the positions it opens with.
static void BM_EnhancePreview(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Recompute(state, kEnhanceFrame, [mode](const preview::Region& r) {
    switch (mode) {
      case 4: return preview::FocusInterior(r, kernels::Focus(1), 0.1f);
      case 5: return preview::ConvolveRepeated(r, kernels::FlowLine(1, kernels::RowOrder::kScreen), 2);
      case 6: return preview::Detail(r, 5, 0.5f);
      case 7: return preview::RetouchMedian(r, 1, 128);
      case 8: return preview::RetouchMedian(r, 6, 128);
      default: return preview::RetouchNoiseRemoval(r, 1, 256 - 255);
    }
  });
}
BENCHMARK(BM_EnhancePreview)->DenseRange(4, 9)->Unit(benchmark::kMillisecond);

// The custom filter command's convolution with a grid of 121 weights, and
// the image's convolution with the strong blur's pyramid of the same size.
static void BM_WholePictureConvolution(benchmark::State& state) {
  CQvImage& img = Photo();
  kernels::Kernel k;
  if (state.range(0) == 0) {
    k = kernels::BlurPyramid(5);
  } else {
    int cells[121];
    for (int i = 0; i < 121; ++i) cells[i] = (i * 37) % 511 - 255;
    k = kernels::CustomGrid(cells, 3200, kernels::RowOrder::kStored);
  }
  for (auto _ : state) img.Convolve(k.Data(), k.size, k.divisor);
  state.SetLabel(state.range(0) == 0 ? "pyramid 11 x 11" : "custom grid 11 x 11");
}
BENCHMARK(BM_WholePictureConvolution)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
