// Rank filters, the retouch blur and the cut-region Gaussian on a 4000 x 3000
// picture, each beside the straightforward reading the tests compare them
// with (sorted windows, per-pixel tap sums). The straightforward forms are
// too slow for the whole picture, so they run over a band of rows in the
// middle; every benchmark reports ns_per_pixel, and each reference reports
// x_slower, its time per pixel over the fast operation's (run just before).
// The picture is the engine benchmarks' one of random bytes, the hardest
// case for a sliding rank (every window's values spread over all bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/EngineBench.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/GaussianReference.h"
#include "tests/effects/engine/RankReference.h"

namespace {

using engine_bench::kHeight;
using engine_bench::kWidth;
using engine_bench::Picture;
constexpr int kBandTop = 1500;

const std::vector<BYTE>& Original() {
  static const std::vector<BYTE> bytes(Picture().basePixels,
                                       Picture().basePixels + Picture().LayerBytes());
  return bytes;
}

// The blurs write basePixels; every run starts from the original picture.
void Reset(CQvImage& img) {
  std::memcpy(img.basePixels, Original().data(), Original().size());
  std::memcpy(img.pixels, img.basePixels, Original().size());
}

double g_fastNsPerPixel = 0;

template <class Op>
void Time(benchmark::State& state, long long pixels, bool reference, Op op) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  CQvImage& img = Picture();
  Original();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Reset(img);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    op(img);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ns = total * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(pixels);
  state.counters["ns_per_pixel"] = ns;
  if (reference && g_fastNsPerPixel > 0) state.counters["x_slower"] = ns / g_fastNsPerPixel;
  if (!reference) g_fastNsPerPixel = ns;
}

constexpr long long kAll = static_cast<long long>(kWidth) * kHeight;

// Straightforward rank rule over rows kBandTop .. kBandTop + rows - 1.
template <class Rule>
void RankBand(CQvImage& img, int radius, int rank, int rows, Rule rule) {
  const enginetest::Layer base(img, img.basePixels);
  for (int y = kBandTop; y < kBandTop + rows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      BYTE v[3];
      enginetest::ReferenceRanks(base, x, y, radius, rank, v);
      for (int c = 0; c < 3; ++c) {
        const int o = base.at(x, y, c), d = std::abs(o - v[c]);
        img.pixels[y * img.Stride() + x * 3 + c] = enginetest::StoreByte(rule(v[c], o, d));
      }
    }
}

// Straightforward blur of rows kBandTop .. + rows - 1: the row pass, then
// the column pass (over the row pass where the band has it), per pixel and
// tap: the cost of both passes for each pixel of the band.
void BlurBand(CQvImage& img, double sigma, int rows) {
  const enginetest::PlainGaussian g(sigma);
  const enginetest::Layer base(img, img.basePixels);
  enginetest::Layer horizontal = base;
  for (int y = kBandTop; y < kBandTop + rows; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) horizontal.at(x, y, c) = enginetest::StoreByte(g.At(base, x, y, c, true));
  for (int y = kBandTop; y < kBandTop + rows; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c)
        img.pixels[y * img.Stride() + x * 3 + c] = enginetest::StoreByte(g.At(horizontal, x, y, c, false));
}

// ---- benchmarks --------------------------------------------------------

void RetouchMedian13(benchmark::State& s) {
  Time(s, kAll, false, [](CQvImage& img) { img.RetouchMedian(13, 128); });
}
void RetouchMedian13Reference(benchmark::State& s) {
  constexpr int rows = 4;
  Time(s, rows * kWidth, true, [](CQvImage& img) {
    RankBand(img, 13, 364, rows, [](int m, int o, int d) { return (1 - d / 128.0) * m + d * o / 128.0; });
  });
}
void PaintArt3(benchmark::State& s) { Time(s, kAll, false, [](CQvImage& img) { img.PaintArt(3, 24); }); }
void PaintArt3Reference(benchmark::State& s) {
  constexpr int rows = 40;
  Time(s, rows * kWidth, true, [](CQvImage& img) {
    RankBand(img, 3, 24, rows, [](int v, int o, int d) {
      return (1 - d * 0.06666666666666667) * v + d * o * 0.06666666666666667;
    });
  });
}
void RetouchBlur10(benchmark::State& s) { Time(s, kAll, false, [](CQvImage& img) { img.RetouchBlur(10); }); }
void RegionBlur10HalfPicture(benchmark::State& s) {
  // Per pixel of the rectangle (the whole picture), which is all blurred.
  Time(s, kAll, false, [](CQvImage& img) {
    const CPoint triangle[] = {{0, 0}, {kWidth, 0}, {0, kHeight}};
    CRgn region;
    region.CreatePolygonRgn(triangle, 3, ALTERNATE);
    CRect rect(0, 0, kWidth, kHeight);
    img.RegionBlur(&region, &rect, 10);
  });
}
void RegionBlur10Reference(benchmark::State& s) {
  constexpr int rows = 40;
  Time(s, rows * kWidth, true, [](CQvImage& img) { BlurBand(img, 10, rows); });
}

}  // namespace

BENCHMARK(RetouchMedian13)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RetouchMedian13Reference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintArt3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PaintArt3Reference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RetouchBlur10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RegionBlur10HalfPicture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RegionBlur10Reference)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
