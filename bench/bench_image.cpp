// The image model's whole-layer operations on a 6000 x 4000 picture, each
// beside one memcpy of the layer, the least any whole-layer pass can cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::unique_ptr<CQvImage> Photo() {
  auto img = std::make_unique<CQvImage>(kWidth, kHeight, 0, 0, 0);
  unsigned state = 12345;
  for (long long i = 0; i < img->LayerBytes(); ++i) {
    state = state * 1103515245u + 12345u;
    img->basePixels[i] = static_cast<BYTE>(state >> 16);
  }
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

BENCHMARK_MAIN();
