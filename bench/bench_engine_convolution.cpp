// The in-place convolution and the operations built on it, on a 6000 x 4000
// photo-like picture, each at one thread and on every core (the last
// argument: 1, or 0 for one thread per hardware thread): one pass of the
// 11 x 11 pyramid, of the flowing line and of the 9 x 9 disc over the over
// layer, the four glows at their dialog's start spread, the three inks at
// their start values, the strong blur's two pyramid passes with its layer
// copies, and the molten metal's smoothing and metal curve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <time.h>

#include "bench/BenchShapes.h"
#include "effects/edges/kernels/SketchEffects.h"
#include "effects/engine/EffectKernels.h"
#include "model/image/CQvImage.h"
#include "model/image/RowPool.h"
#include "platform/ui/TestHost.h"

namespace {

// Smooth shading with grain, the kind of picture the blurs meet.
CQvImage& Photo() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(bench::kWidth, bench::kHeight, 0, 0, 0);
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> grain(-24, 24);
    const long long stride = p->Stride();
    for (int y = 0; y < bench::kHeight; ++y)
      for (int x = 0; x < bench::kWidth; ++x)
        for (int c = 0; c < 3; ++c) {
          const double shade = 120 + 90 * std::sin(x / 131.0 + c) * std::cos(y / 87.0);
          p->basePixels[y * stride + x * 3 + c] =
              static_cast<BYTE>(std::clamp(static_cast<int>(shade) + grain(gen), 0, 255));
        }
    p->EnsurePixels();
    return p;
  }();
  return *img;
}

// Processor time of the whole process (every thread), in seconds.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Restores the pixels (untimed), frees the other layers and times op. The
// counter processor_ms is the processor time of all threads per run: on a
// busy machine, where the threads wait for processors, it shows what the
// run costs, and its ratio to one thread's shows the parallel overhead.
template <class Op>
void Run(benchmark::State& state, Op op) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  RowPool::Shared().SetThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = RowPool::Shared().Threads();
  CQvImage& img = Photo();
  if (!img.pixels) img.EnsurePixels();
  double processor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    img.FreeOver();
    std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
    const double before = ProcessSeconds();
    state.ResumeTiming();
    op(img);
    benchmark::ClobberMemory();
    processor += ProcessSeconds() - before;
  }
  state.counters["processor_ms"] = processor * 1e3 / static_cast<double>(state.iterations());
  img.FreeOver();
  RowPool::Shared().SetThreads(0);
}

void OverPass(benchmark::State& s, const kernels::Kernel& k) {
  Run(s, [&](CQvImage& img) {
    if (!img.overPixels) img.SnapshotOver();
    img.ConvolveOver(k.Data(), k.size, k.divisor);
  });
}

void PyramidOverPass(benchmark::State& s) { OverPass(s, kernels::BlurPyramid(5)); }
// The same kernel from the base layer into the pixels, rows independent.
void PyramidPass(benchmark::State& s) {
  const kernels::Kernel k = kernels::BlurPyramid(5);
  Run(s, [&](CQvImage& img) { img.Convolve(k.Data(), k.size, k.divisor); });
}
void FlowLineOverPass(benchmark::State& s) { OverPass(s, kernels::FlowLine(3, kernels::RowOrder::kStored)); }
void DiscOverPass(benchmark::State& s) { OverPass(s, kernels::Disc9()); }

// The glows back up the pixels into the base layer and free it again: the
// base copy is put back afterwards, untimed, for the next restore.
template <class Glow>
void GlowRun(benchmark::State& s, Glow glow) {
  Run(s, [&](CQvImage& img) {
    BYTE* keep = img.basePixels;
    img.basePixels = nullptr;
    glow(img);
    s.PauseTiming();
    img.FreeBase();
    img.basePixels = keep;
    s.ResumeTiming();
  });
}

void Pearl(benchmark::State& s) { GlowRun(s, [](CQvImage& img) { img.Pearl(9); }); }
void Haze(benchmark::State& s) { GlowRun(s, [](CQvImage& img) { img.Haze(9); }); }
void Dull(benchmark::State& s) { GlowRun(s, [](CQvImage& img) { img.Dull(9); }); }
void SoftGlow(benchmark::State& s) { GlowRun(s, [](CQvImage& img) { img.SoftGlow(9); }); }

template <edges::InkStyle style>
void Ink(benchmark::State& s) {
  edges::SketchSettings settings;
  settings.direction = 0;
  settings.sensitivity = 3;
  settings.strength = 2;
  settings.blur = 2;
  settings.brightness = 30;
  settings.sharpness = style == edges::InkStyle::Black ? 128 : 50;
  GlowRun(s, [&](CQvImage& img) { edges::RunInk(img, style, settings); });
}

// The strong blur at strength 1: two pyramid passes over a copy of the
// pixels, taken back into them.
void StrongBlur(benchmark::State& s) {
  const kernels::Kernel k = kernels::BlurPyramid(5);
  Run(s, [&](CQvImage& img) {
    img.SnapshotOver();
    for (int i = 0; i < 2; ++i) img.ConvolveOver(k.Data(), k.size, k.divisor);
    img.RestoreFromOver();
    img.FreeOver();
  });
}

// The molten metal at softness 3: three pyramid passes, then the colour
// metal curve from the smoothed copy.
void MoltenMetalColour(benchmark::State& s) {
  const kernels::Kernel k = kernels::BlurPyramid(5);
  GlowRun(s, [&](CQvImage& img) {
    img.SnapshotOver();
    for (int i = 0; i < 3; ++i) img.ConvolveOver(k.Data(), k.size, k.divisor);
    img.OverToBase();
    img.FreeOver();
    img.MetalColor(40);
  });
}

}  // namespace

#define ZANTHORP_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)

ZANTHORP_THREADS(PyramidOverPass)->Arg(2)->Arg(4);
ZANTHORP_THREADS(PyramidPass);
ZANTHORP_THREADS(FlowLineOverPass);
ZANTHORP_THREADS(DiscOverPass);
ZANTHORP_THREADS(Pearl);
ZANTHORP_THREADS(Haze);
ZANTHORP_THREADS(Dull);
ZANTHORP_THREADS(SoftGlow);
ZANTHORP_THREADS(Ink<edges::InkStyle::Colour>);
ZANTHORP_THREADS(Ink<edges::InkStyle::Wash>);
ZANTHORP_THREADS(Ink<edges::InkStyle::Black>);
ZANTHORP_THREADS(StrongBlur);
ZANTHORP_THREADS(MoltenMetalColour);

BENCHMARK_MAIN();
