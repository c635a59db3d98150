// Gaussian blur, oil painting and resizing on a 4000 x 3000 picture, against
// the floor of one memory pass (x_floor), and the straightforward readings of
// the blur (one exponential per sample) and of the oil painting (each cell
// counted against every later cell) on a 400 x 300 crop. ns_per_pixel
// compares the two: the reference's time per pixel over the operation's is
// the speed-up.
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/EngineBench.h"

namespace {

using engine_bench::kHeight;
using engine_bench::kWidth;

// The resizes change the size and free the base layer; this puts the
// original picture back, untimed.
void RestorePicture(CQvImage& img) {
  // The copy is made once, on the first call, from the shared picture's base layer, so it has to
  // happen while that layer still holds the original picture and before any resize frees it.
  static const std::vector<BYTE> original = [] {
    CQvImage& p = engine_bench::Picture();
    return std::vector<BYTE>(p.basePixels, p.basePixels + p.LayerBytes());
  }();
  CQvImage::FreeLayer(img.basePixels);
  CQvImage::FreeLayer(img.pixels);
  // Width and height are set back before the layers are allocated; the memcpy then fills exactly
  // the original picture's LayerBytes from the saved copy.
  img.width = kWidth;
  img.height = kHeight;
  img.basePixels = img.AllocLayer(false);
  std::memcpy(img.basePixels, original.data(), original.size());
  img.pixels = img.AllocLayer(true);
}

// Gives nanoseconds per pixel per run from the summed seconds: for example, 2 iterations totalling
// 0.4 s over 120000 pixels give 0.2 s per run, or about 1667 ns per pixel.
void PerPixel(benchmark::State& state, long long pixels, double seconds) {
  state.counters["ns_per_pixel"] = seconds * 1e9 / static_cast<double>(state.iterations()) / pixels;
}

void Run(benchmark::State& state, const std::function<void(CQvImage&)>& op, bool resizes = false) {
  // Restoring once before timing also takes the static copy in RestorePicture while the base layer
  // is still untouched.
  if (resizes) RestorePicture(engine_bench::Picture());
  // Operations that keep the size pass an empty restore function.
  engine_bench::RunAgainstFloor(state, op, resizes ? RestorePicture : std::function<void(CQvImage&)>());
  // x_floor times the floor's seconds is the operation's own time per run, spread over the full
  // picture's pixels: a 10 ms floor and x_floor 5 give 50 ms, about 4.17 ns per pixel over
  // 12000000 pixels.
  state.counters["ns_per_pixel"] = state.counters["x_floor"] * engine_bench::FloorSeconds() * 1e9 / (kWidth * kHeight);
}

// Arguments: sigma, threads (0: every hardware thread).
void BM_GaussianBlur(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(0));
  engine_bench::UseThreads(state, static_cast<int>(state.range(1)));
  Run(state, [sigma](CQvImage& img) { img.GaussianBlur(sigma); }, true);
}
// Eight runs: each of the four sigmas at one thread and at every hardware thread.
BENCHMARK(BM_GaussianBlur)->ArgsProduct({{3, 5, 10, 20}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OilPainting(benchmark::State& state) {
  const int radius = static_cast<int>(state.range(0));
  Run(state, [radius](CQvImage& img) { img.OilPainting(radius, 10); });
}
BENCHMARK(BM_OilPainting)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ResizeBilinearHalf(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.ResizeBilinear(kWidth / 2, kHeight / 2); }, true);
}
BENCHMARK(BM_ResizeBilinearHalf)->Unit(benchmark::kMillisecond);

void BM_ResizeBilinearDouble(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.ResizeBilinear(kWidth * 2, kHeight * 2); }, true);
}
BENCHMARK(BM_ResizeBilinearDouble)->Unit(benchmark::kMillisecond);

void BM_ResizeNearestHalf(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.ResizeNearest(kWidth / 2, kHeight / 2); }, true);
}
BENCHMARK(BM_ResizeNearestHalf)->Unit(benchmark::kMillisecond);

void BM_ResizeNearestDouble(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.ResizeNearest(kWidth * 2, kHeight * 2); }, true);
}
BENCHMARK(BM_ResizeNearestDouble)->Unit(benchmark::kMillisecond);

// ---- straightforward readings on a 400 x 300 crop ----------------------

constexpr int kCropWidth = 400;
constexpr int kCropHeight = 300;

const BYTE* Crop(int x, int y) {
  const CQvImage& p = engine_bench::Picture();
  return p.basePixels + y * p.Stride() + x * 3LL;
}

void BM_GaussianBlurReference(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(0));
  // The reach is three sigma, truncated: sigma 5 gives R 15, so 31 taps.
  const int R = static_cast<int>(3 * sigma);
  const long double s = sigma;
  std::vector<BYTE> out(kCropWidth * kCropHeight * 3);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The horizontal pass; the vertical one costs the same.
    for (int y = 0; y < kCropHeight; ++y)
      for (int x = 0; x < kCropWidth; ++x)
        for (int c = 0; c < 3; ++c) {
          long double ws = 0, sum = 0;
          for (int k = -R; k <= R; ++k) {
            // Taps outside the crop are dropped, and ws sums only the weights used, so edge pixels
            // are normalised over fewer taps.
            if (x + k < 0 || x + k >= kCropWidth) continue;
            // The exponential is worked out again for every tap and channel; that cost is what
            // this reading measures.
            const long double w = std::exp(-static_cast<long double>(k) * k / (2 * (s * s)));
            ws += w;
            sum += w * Crop(x + k, y)[c];
          }
          // The weighted mean is truncated, not rounded.
          out[(y * kCropWidth + x) * 3 + c] = static_cast<BYTE>(static_cast<int>(sum / ws));
        }
    benchmark::DoNotOptimize(out.data());
    // Only the horizontal pass runs, so its time counts twice to stand for both passes.
    seconds += 2 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  PerPixel(state, kCropWidth * kCropHeight, seconds);
}
BENCHMARK(BM_GaussianBlurReference)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_OilPaintingReference(benchmark::State& state) {
  const int r = static_cast<int>(state.range(0)), roughness = 10, side = 2 * r + 1;
  std::vector<BYTE> out(kCropWidth * kCropHeight * 3);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // A border of r pixels is skipped and left zero in out, which is why the per-pixel count below
    // uses the inner area only.
    for (int y = r; y < kCropHeight - r; ++y)
      for (int x = r; x < kCropWidth - r; ++x) {
        // 121 slots fit side * side cells only up to r = 5 (11 x 11).
        int keys[121];
        const BYTE* cells[121];
        int i = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx, ++i) {
            cells[i] = Crop(x + dx, y + dy);
            // The brightness key weights channels 1, 2 and 0 by 0.59, 0.30 and 0.11, and dividing
            // by roughness groups levels into buckets of 10.
            keys[i] = static_cast<int>(0.59 * cells[i][1] + 0.30 * cells[i][2] + 0.11 * cells[i][0]) / roughness;
          }
        int counts[121] = {};
        // Each cell is compared only with later cells, so the first cell of the most common key
        // gets the highest count: at r = 5 that is 7260 comparisons per pixel.
        for (int a = 0; a < side * side; ++a)
          for (int b = a + 1; b < side * side; ++b) counts[a] += keys[a] == keys[b];
        int chosen = 0;
        // The strict comparison keeps the earliest cell on a tie.
        for (int a = 1; a < side * side; ++a)
          if (counts[a] > counts[chosen]) chosen = a;
        // When no two keys match, every count is zero and the pixel keeps its own colour.
        const BYTE* p = counts[chosen] > 0 ? cells[chosen] : Crop(x, y);
        std::memcpy(&out[(y * kCropWidth + x) * 3], p, 3);
      }
    benchmark::DoNotOptimize(out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // At r = 5 this is 390 x 290 = 113100 pixels.
  PerPixel(state, (kCropWidth - 2 * r) * (kCropHeight - 2 * r), seconds);
}
BENCHMARK(BM_OilPaintingReference)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
