// Tone maps, grey, two-tone, metal, blinds and a flip on a 4000 x 3000
// picture, against the floor of one memory pass over the layer; x_floor is
// each one's time over the floor's. The argument is the row pool's threads
// (1, or 0 for every hardware thread).
#include "bench/EngineBench.h"

using engine_bench::RunAgainstFloor;

#define TONE_BENCH(name, call)                                               \
  static void BM_##name(benchmark::State& s) {                               \
    engine_bench::UseThreads(s, static_cast<int>(s.range(0)));               \
    RunAgainstFloor(s, [](CQvImage& i) { call; });                           \
  }                                                                          \
  BENCHMARK(BM_##name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()

TONE_BENCH(MemoryPass, engine_bench::MemoryPass(i));
TONE_BENCH(MapLevels, i.MapLevels(0, 255, 50, 205, 0));
TONE_BENCH(MapLevelsRed, i.MapLevels(0, 255, 50, 205, 1));
TONE_BENCH(CorrectGamma, i.CorrectGamma(1.8, 1.0, 0.6));
TONE_BENCH(Invert, i.Invert());
TONE_BENCH(ToGrayscale, i.ToGrayscale());
TONE_BENCH(Posterize, i.Posterize(4));
TONE_BENCH(TwoTone, i.TwoTone(128));
TONE_BENCH(MetalColor, i.MetalColor(40));
TONE_BENCH(BlindsVertical, i.BlindsVertical(30, 3.0));
TONE_BENCH(BlindsHorizontal, i.BlindsHorizontal(30, 3.0));
TONE_BENCH(BlindsRightDiagonal, i.BlindsRightDiagonal(30, 3.0));
TONE_BENCH(FlipHorizontal, i.FlipHorizontal());
TONE_BENCH(FlipVertical, i.FlipVertical());

BENCHMARK_MAIN();
