// Error-diffusion printed matter, a pile and a radial spray on a 4000 x 3000
// picture, each beside its straightforward reading from the tests (the
// *_Reference runs) and against the floor of one memory pass over the layer
// (x_floor: time per run divided by the floor's, measured in the same
// process). The speed-up is the reference's time over the operation's.
#include "bench/EngineBench.h"
#include "tests/effects/engine/CatalogueReferences.h"

namespace {

constexpr COLORREF kInk = RGB(20, 40, 160);
constexpr COLORREF kPaper = RGB(250, 230, 181);

void BM_PrintTwoColorDiffusion(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) { img.PrintTwoColorDiffusion(kInk, kPaper); });
}
BENCHMARK(BM_PrintTwoColorDiffusion)->Unit(benchmark::kMillisecond);

void BM_PrintTwoColorDiffusion_Reference(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) {
    benchmark::DoNotOptimize(
        catalogue_reference::PrintDiffusion(img, catalogue_reference::PrintColours(kInk, kPaper), false));
  });
}
BENCHMARK(BM_PrintTwoColorDiffusion_Reference)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PileHorizontal(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) { img.PileHorizontal(10, 2.5, 1, 1); });
}
BENCHMARK(BM_PileHorizontal)->Unit(benchmark::kMillisecond);

void BM_PileHorizontal_Reference(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) {
    benchmark::DoNotOptimize(catalogue_reference::Pile(img, {true, true, false}, 10, 2.5, 1, 1));
  });
}
BENCHMARK(BM_PileHorizontal_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PileVertical(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) { img.PileVertical(10, 2.5, 1, 1); });
}
BENCHMARK(BM_PileVertical)->Unit(benchmark::kMillisecond);

void BM_PileVertical_Reference(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) {
    benchmark::DoNotOptimize(catalogue_reference::Pile(img, {false, false, false}, 10, 2.5, 1, 1));
  });
}
BENCHMARK(BM_PileVertical_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SprayMove4(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) { img.SprayMove4(100); });
}
BENCHMARK(BM_SprayMove4)->Unit(benchmark::kMillisecond);

void BM_SprayMove4_Reference(benchmark::State& state) {
  engine_bench::RunAgainstFloor(state, [](CQvImage& img) {
    benchmark::DoNotOptimize(catalogue_reference::Spray(img, catalogue_reference::Move4, {100}));
  });
}
BENCHMARK(BM_SprayMove4_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
