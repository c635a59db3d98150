// The costs every long operation pays per row (or per byte): the generator,
// the pump and the routing of a command.
#include <benchmark/benchmark.h>


#include <cstdlib>

#include "bench/QtBenchMain.h"
#include "platform/core/Random.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Commands.h"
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

// The Qt pump between its event rounds: one clock read per call. Run as the
// 10 million calls that a byte-by-byte load of a large file makes.
static void BM_PumpThrottled(benchmark::State& state) {
  qtui::QtHost host;
  for (auto _ : state) host.PumpMessages();
  state.counters["event_rounds"] = static_cast<double>(host.PumpsProcessed());
}
BENCHMARK(BM_PumpThrottled)->Iterations(10000000);

static void BM_RouteCommand(benchmark::State& state) {
  ui::CommandTarget doc;
  ui::CommandTarget frame;
  int runs = 0;
  frame.BindCommand(32880, [&] { ++runs; });
  ui::router().SetDocument(&doc);
  ui::router().SetFrame(&frame);
  for (auto _ : state) benchmark::DoNotOptimize(ui::router().Execute(32880));
  ui::router().SetDocument(nullptr);
  ui::router().SetFrame(nullptr);
}
BENCHMARK(BM_RouteCommand);

ZANTHORP_QT_BENCHMARK_MAIN()
