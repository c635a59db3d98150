// The operations that keep a value along their rows or cells (hue and
// saturation, error diffusion, three-level prints, radial gradations, cell
// and tile mosaics, hexagonal patterns, lights, edges) on a 6000 x 4000
// picture of smooth gradients and noise, with the row pool on one thread
// (argument 1) and on every hardware thread (argument 0). process_ms is the
// processor time of every thread per run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

#include "bench/EngineBench.h"
#include "model/image/CQvImage.h"

namespace {

// The picture's size. The gradations and lights below are centred at half of it, (3000, 2000).
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Built once on first call and never freed, then shared by every benchmark in the process. The
// macro does not restore it between runs, so each run works on whatever the previous run left.
CQvImage& Photo() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    // The fixed seed 7 gives the same picture on every run of the program.
    std::mt19937 gen(7);
    const long long stride = p->Stride();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Stride is a long long, so y * stride is computed in 64 bits; x * 3 stays below 18000.
        BYTE* q = p->basePixels + y * stride + x * 3;
        // gen() % 21 gives 0..20, so the noise is -10..10.
        const int noise = static_cast<int>(gen() % 21) - 10;
        // The first channel rises left to right, the second top to bottom and the third along the
        // diagonal. For example, at x = 3000 the first is 3000 * 255 / 6000 = 127.
        const int v[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
        // Clamping keeps gradient plus noise inside a byte: a gradient of 5 with noise -10 stores
        // 0, and 250 with +10 stores 255.
        for (int c = 0; c < 3; ++c) q[c] = static_cast<BYTE>(std::clamp(v[c] + noise, 0, 255));
      }
    p->EnsurePixels();
    p->BaseToOver();
    return p;
  }();
  return *img;
}

// Sixteen thresholds, each a multiple of 16 from 0 to 240 appearing once. They are passed with
// side 4 to PrintTwoColorOrdered as a 4 x 4 table.
const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

// Processor time of the whole process (every thread), in milliseconds: on a
// busy machine it shows the work a run takes when its wall time cannot.
double ProcessMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // For example, tv_sec 2 and tv_nsec 500000000 give 2000 + 500 = 2500 ms.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

// Each use pastes its call as a statement on the shared picture i. UseThreads takes the argument:
// 1 for one thread, 0 for every hardware thread. UseRealTime makes the reported time wall time, so
// process_ms over that time gives the cores kept busy. ClobberMemory comes before the second clock
// read so the call's writes count inside the measured span. The macro ends without a semicolon, so
// each use supplies it.
#define ROWS_BENCH(name, call)                                               \
  static void BM_##name(benchmark::State& s) {                               \
    engine_bench::UseThreads(s, static_cast<int>(s.range(0)));               \
    CQvImage& i = Photo();                                                   \
    double processMs = 0;                                                    \
    for (auto _ : s) {                                                       \
      const double before = ProcessMilliseconds();                           \
      call;                                                                  \
      benchmark::ClobberMemory();                                            \
      processMs += ProcessMilliseconds() - before;                           \
    }                                                                        \
    s.counters["process_ms"] = processMs / static_cast<double>(s.iterations()); \
  }                                                                          \
  BENCHMARK(BM_##name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()

ROWS_BENCH(ChangeHSB, i.ChangeHSB(0, 0, 0));
ROWS_BENCH(ChangeOverHSB, i.ChangeOverHSB(100, 50, 30));
ROWS_BENCH(ErrorDiffusionMono, i.ErrorDiffusionMono());
ROWS_BENCH(ErrorDiffusionColor, i.ErrorDiffusionColor());
ROWS_BENCH(ThreeLevelMono, i.ThreeLevelMono());
ROWS_BENCH(ThreeLevelColor, i.ThreeLevelColor());
ROWS_BENCH(PrintSingleColorDiffusion, i.PrintSingleColorDiffusion(RGB(20, 40, 160)));
ROWS_BENCH(PrintTwoColorThreeLevel, i.PrintTwoColorThreeLevel(RGB(20, 40, 160), RGB(250, 230, 181)));
ROWS_BENCH(PrintTwoColorOrdered, i.PrintTwoColorOrdered(kBayer, 4, RGB(20, 40, 160), RGB(250, 230, 181)));
// Centred on the picture at (3000, 2000); GradationCorner below starts from the corner (0, 0).
ROWS_BENCH(GradationCircle, i.GradationCircle(RGB(20, 40, 200), RGB(250, 230, 10), kWidth / 2, kHeight / 2, 1.0));
ROWS_BENCH(GradationCorner, i.GradationCorner(RGB(20, 40, 200), RGB(250, 230, 10), 0, 0, 1.0));
ROWS_BENCH(GradationCenterTopBottom,
           i.GradationCenterTopBottom(RGB(20, 40, 200), RGB(250, 230, 10), kWidth / 2, kHeight / 2, 1.0));
ROWS_BENCH(HueGradationHexRotation, i.HueGradationHexRotation(40, 10, 0));
ROWS_BENCH(MosaicBeads, i.MosaicBeads(10, 20, 0.5, 2));
ROWS_BENCH(MosaicCircle, i.MosaicCircle(10, 2));
ROWS_BENCH(MosaicWeave, i.MosaicWeave(10, 20, 0.5, 1));
ROWS_BENCH(MosaicCrystal, i.MosaicCrystal(10, 20, 0.5));
ROWS_BENCH(MosaicChocolate, i.MosaicChocolate(30, 20, 4, 40, 40, 2));
ROWS_BENCH(MosaicCylinder, i.MosaicCylinder(30, 20, 20, 0.5, true, 2));
ROWS_BENCH(MosaicTriangles, i.MosaicTriangles(20));
ROWS_BENCH(MosaicHexagons, i.MosaicHexagons(20));
ROWS_BENCH(PatternSphere, i.PatternSphere(20, 50, 50, 0.8, 200, 200, 200, 1));
ROWS_BENCH(PatternRaised, i.PatternRaised(20, 50, 50, 0.8));
ROWS_BENCH(PatternedSphere, i.PatternedSphere(20, 50, 50, 0.8, 200, 200, 200, 1));
ROWS_BENCH(PatternedDisc, i.PatternedDisc(20, 0.8, 200, 200, 200));

// The light is centred on the picture, with the same parameters for the sphere and the cross laser
// so the two are compared on equal settings.
ROWS_BENCH(AddLightSphere, i.AddLightSphere(kWidth / 2, kHeight / 2, 1500, 300, 250, 240, 200));
ROWS_BENCH(AddLightCrossLaser, i.AddLightCrossLaser(kWidth / 2, kHeight / 2, 1500, 300, 250, 240, 200));
ROWS_BENCH(EdgesShaded, i.EdgesShaded(20, 40));
ROWS_BENCH(EdgesColor, i.EdgesColor(20));
ROWS_BENCH(ShakeBlur, i.ShakeBlur(5, 5));
ROWS_BENCH(BlindsCross, i.BlindsCross(30, 3.0, 2.0));
ROWS_BENCH(ButtonRelief, i.ButtonRelief(30, 40, 60));
ROWS_BENCH(EdgesBlackBase, i.EdgesBlackBase());

BENCHMARK_MAIN();
