// The effects that draw from the program's generator on a 6000 x 4000
// picture, each on one thread (/1) and on every thread (/0): sprays, sand
// paintings, block glass, piles, random lines, noise, random polygon mosaics
// and the region spray. Their rows, bands or cells start at the generator's
// state jumped ahead, so one thread against all gives the speed-up of
// running them on every core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>

#include "model/image/CQvImage.h"
#include "model/image/RowPool.h"
#include "platform/gdi/CRgn.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A picture with smooth areas and edges, so the brightness rules take both
// ways.
CQvImage& Picture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(1);
    const long long stride = p->Stride();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        BYTE* q = p->basePixels + y * stride + x * 3LL;
        const int noise = static_cast<int>(gen() >> 28);
        q[0] = static_cast<BYTE>((x / 7 + noise) & 0xFF);
        q[1] = static_cast<BYTE>(((x + y) / 11 + noise) & 0xFF);
        q[2] = static_cast<BYTE>((y / 5 + ((x / 300 + y / 300) & 1) * 90 + noise) & 0xFF);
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

// cpu_ms: processor time of all threads per run; cpu_per_wall: that over
// the wall time, the cores the run kept busy.
void Run(benchmark::State& state, const std::function<void(CQvImage&)>& op) {
  RowPool::Shared().SetThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = RowPool::Shared().Threads();
  CQvImage& img = Picture();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double c0 = ProcessSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    op(img);
    benchmark::ClobberMemory();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ProcessSeconds() - c0;
  }
  state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
  state.counters["cpu_per_wall"] = wall > 0 ? cpu / wall : 0;
  RowPool::Shared().SetThreads(0);
}

#define RANDOM_BENCH(name, ...)                                      \
  void BM_##name(benchmark::State& state) {                          \
    Run(state, [](CQvImage& img) { __VA_ARGS__; });                  \
  }                                                                  \
  BENCHMARK(BM_##name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

RANDOM_BENCH(Spray, img.Spray(10))
RANDOM_BENCH(SprayHorizontal, img.SprayHorizontal(20))
RANDOM_BENCH(SprayAngle, img.SprayAngle(20, 30))
RANDOM_BENCH(SprayMove4, img.SprayMove4(100))
RANDOM_BENCH(SprayOutline, img.SprayOutline(10, 10))
RANDOM_BENCH(SprayWhite, img.SprayWhite(10))
RANDOM_BENCH(SandPainting, img.SandPainting(10))
RANDOM_BENCH(SandPaintingBlackBase, img.SandPaintingBlackBase(10, RGB(200, 180, 20)))
RANDOM_BENCH(BlockGlass, img.BlockGlass(20))
RANDOM_BENCH(PileHorizontal, img.PileHorizontal(10, 2.5, 1, 1))
RANDOM_BENCH(PileVertical, img.PileVertical(10, 2.5, 1, 1))
RANDOM_BENCH(BrightnessPileVertical, img.BrightnessPileVertical(30, 1.5, 1, 0))
RANDOM_BENCH(RandomTilesHorizontal, img.PileHorizontal(30, 2.5, 20, 1))
RANDOM_BENCH(RandomLinesHorizontal, img.RandomLinesHorizontal(50, 1))
RANDOM_BENCH(RandomLinesVertical, img.RandomLinesVertical(50, 1))
RANDOM_BENCH(FullNoiseColor, img.FullNoiseColor(20))
RANDOM_BENCH(FullNoiseGray, img.FullNoiseGray(20))
RANDOM_BENCH(AddRandomNoise, img.AddRandomNoise(255, 0, 0, 2, 2, 50))
RANDOM_BENCH(MosaicRandomTriangles, img.MosaicRandomTriangles(160, 106))
RANDOM_BENCH(MosaicRandomSquares, img.MosaicRandomSquares(160, 106))
RANDOM_BENCH(MosaicRandomTrianglesFinest, img.MosaicRandomTriangles(2000, 1333))
// The command's start value on this picture.
RANDOM_BENCH(MosaicRandomSquaresStart, img.MosaicRandomSquares(1080, 720))
void SprayInRegion(CQvImage& img) {
  const CPoint points[] = {{10, 20}, {kWidth - 30, 5}, {kWidth / 2, kHeight - 1}, {4, kHeight / 2}};
  CRgn region;
  region.CreatePolygonRgn(points, 4, ALTERNATE);
  CRect box(0, 0, kWidth, kHeight);
  img.RegionSpray(&region, &box, 10);
}
RANDOM_BENCH(RegionSpray, SprayInRegion(img))

}  // namespace

BENCHMARK_MAIN();
