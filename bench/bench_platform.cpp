// The costs every long operation pays per row: the generator and the pump.
#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/ui/Host.h"

static void BM_Rand(benchmark::State& state) {
  crt::srand(0);
  for (auto _ : state) benchmark::DoNotOptimize(crt::rand());
}
BENCHMARK(BM_Rand);

static void BM_PumpSilent(benchmark::State& state) {
  for (auto _ : state) ui::host().PumpMessages();
}
BENCHMARK(BM_PumpSilent);

BENCHMARK_MAIN();
