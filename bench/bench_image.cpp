// The image model's whole-layer operations on a 6000 x 4000 picture, each
// beside one memcpy of the layer, the least any whole-layer pass can cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchShapes.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"

namespace {

using bench::kHeight;
using bench::kWidth;

std::unique_ptr<CQvImage> Photo() {
  auto img = std::make_unique<CQvImage>(kWidth, kHeight, 0, 0, 0);
  bench::FillBaseWithNoise(*img);
  img->BaseToOver();
  img->PixelsToMask();
  img->EnsurePixels();
  std::memcpy(img->pixels, img->basePixels, static_cast<size_t>(img->LayerBytes()));
  img->PixelsToMask();
  return img;
}

CQvImage& Shared() {
  static std::unique_ptr<CQvImage> img = Photo();
  return *img;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * Shared().LayerBytes());
}

}  // namespace

static void BM_LayerMemcpy(benchmark::State& state) {
  CQvImage& img = Shared();
  std::vector<BYTE> copy(static_cast<size_t>(img.LayerBytes()));
  for (auto _ : state) {
    std::memcpy(copy.data(), img.basePixels, copy.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_LayerMemcpy)->Unit(benchmark::kMillisecond);

static void BM_Compose(benchmark::State& state) {
  CQvImage& img = Shared();
  for (auto _ : state) img.Compose();
  SetBytes(state);
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond);

static void BM_Convolve(benchmark::State& state) {
  CQvImage& img = Shared();
  const int size = static_cast<int>(state.range(0));
  std::vector<short> kernel(static_cast<size_t>(size) * size);
  for (size_t i = 0; i < kernel.size(); ++i) kernel[i] = static_cast<short>(i % 5) - 1;
  for (auto _ : state) img.Convolve(kernel.data(), size, 7);
  SetBytes(state);
}
BENCHMARK(BM_Convolve)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);

static void BM_DrawFitted(benchmark::State& state) {
  CQvImage& img = Shared();
  Surface view(1600, 1000);
  CDC dc(&view);
  const float zoom = std::min(1600.0f / kWidth, 1000.0f / kHeight);
  for (auto _ : state) img.Draw(&dc, zoom);
  SetBytes(state);
}
BENCHMARK(BM_DrawFitted)->Unit(benchmark::kMillisecond);

// A repaint of one small invalid box (a dragged point's handle) at the fitted
// zoom (arg 0) and at 2x (arg 1), where the whole enlarged picture is far
// larger than the view.
static void BM_DrawClipped(benchmark::State& state) {
  CQvImage& img = Shared();
  Surface view(1600, 1000);
  CDC dc(&view);
  dc.IntersectClipRect(700, 400, 740, 440);
  const float zoom = state.range(0) == 0 ? std::min(1600.0f / kWidth, 1000.0f / kHeight) : 2.0f;
  for (auto _ : state) img.Draw(&dc, zoom);
}
BENCHMARK(BM_DrawClipped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A full repaint of the view at 2x: only the visible 1600 x 1000 is built.
static void BM_DrawEnlargedView(benchmark::State& state) {
  CQvImage& img = Shared();
  Surface view(1600, 1000);
  CDC dc(&view);
  for (auto _ : state) img.Draw(&dc, 2.0f);
}
BENCHMARK(BM_DrawEnlargedView)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
