// Shared set-up of the engine benchmarks: one 4000 x 3000 picture of random
// bytes, the floor of one memory pass over its layer (a copy of basePixels
// into pixels, best of 15), and a runner that reports x_floor, the time per
// run divided by the floor, measured in the same process.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "model/image/CQvImage.h"
#include "model/image/RowPool.h"

namespace engine_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

inline CQvImage& Picture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(1);
    for (long long i = 0; i < p->LayerBytes(); ++i) p->basePixels[i] = static_cast<BYTE>(gen() >> 7);
    p->EnsurePixels();
    return p;
  }();
  return *img;
}

inline void MemoryPass(CQvImage& img) {
  std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
}

// Seconds per memory pass over the picture's layer, best of several runs.
inline double FloorSeconds() {
  static const double seconds = [] {
    CQvImage& img = Picture();
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      MemoryPass(img);
      benchmark::ClobberMemory();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (s < best) best = s;
    }
    return best;
  }();
  return seconds;
}

// Sets the row pool's threads for the benchmark that follows: 1, or 0 for
// one per hardware thread.
inline void UseThreads(benchmark::State& state, int threads) {
  RowPool::Shared().SetThreads(threads);
  state.counters["threads"] = RowPool::Shared().Threads();
}

// Times op on the picture; afterEach (untimed) may restore what op changed.
inline void RunAgainstFloor(benchmark::State& state, const std::function<void(CQvImage&)>& op,
                            const std::function<void(CQvImage&)>& afterEach = {}) {
  CQvImage& img = Picture();
  const double floor = FloorSeconds();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    op(img);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (afterEach) afterEach(img);
  }
  state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
  state.SetBytesProcessed(state.iterations() * img.LayerBytes());
}

}  // namespace engine_bench
