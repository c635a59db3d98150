// main() of the benchmarks that need widgets: a QApplication on the
// offscreen platform around Google Benchmark's runner.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

#define ZANTHORP_QT_BENCHMARK_MAIN()                  \
  int main(int argc, char** argv) {                   \
    setenv("QT_QPA_PLATFORM", "offscreen", 0);        \
    QApplication app(argc, argv);                     \
    benchmark::Initialize(&argc, argv);               \
    benchmark::RunSpecifiedBenchmarks();              \
    benchmark::Shutdown();                            \
    return 0;                                         \
  }
