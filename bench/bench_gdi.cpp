// Region costs on a full-size photograph (6000 x 4000): building the region
// of a 100-point polygon, testing every pixel with PtInRegion, and walking it
// by spans, next to one plain memory pass over the same buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/ByteRule.h"
#include "platform/gdi/CDC.h"
#include "bench/BenchShapes.h"
#include "platform/gdi/CRgn.h"

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::Outline;


// Built once from Outline's polygon and shared by the PtInRegion and span benchmarks, so building
// stays out of their times. BM_BuildRegion times the build on its own.
const CRgn& Region() {
  static const CRgn rgn = [] {
    const std::vector<CPoint> pts = Outline();
    CRgn r;
    r.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
    return r;
  }();
  return rgn;
}

// RowStride(kWidth) bytes per row for kHeight rows, every byte 100. It is shared and never
// restored. Each pass XORs with 0xFF, and two passes restore a byte, so the content only
// alternates between runs.
std::vector<BYTE>& Image() {
  static std::vector<BYTE> image(static_cast<std::size_t>(RowStride(kWidth)) * kHeight, 100);
  return image;
}

void BM_BuildRegion(benchmark::State& state) {
  const std::vector<CPoint> pts = Outline();
  for (auto _ : state) {
    CRgn rgn;
    rgn.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
    // Touching the built bands keeps the construction from being discarded as unused.
    benchmark::DoNotOptimize(rgn.Bands().data());
  }
}
BENCHMARK(BM_BuildRegion)->Unit(benchmark::kMillisecond);

// Only the first byte of each pixel inside the region is flipped, so the cost is mostly one
// PtInRegion test per pixel.
void BM_PtInRegionEveryPixel(benchmark::State& state) {
  const CRgn& rgn = Region();
  std::vector<BYTE>& image = Image();
  const long long stride = RowStride(kWidth);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      BYTE* row = image.data() + y * stride;
      for (int x = 0; x < kWidth; ++x)
        if (rgn.PtInRegion(x, y)) row[3 * x] ^= 0xFF;
    }
    benchmark::ClobberMemory();
  }
  // The whole buffer's bytes are counted here, as in the span walk and the memory pass, so their
  // throughputs compare directly.
  state.SetBytesProcessed(state.iterations() * stride * kHeight);
}
BENCHMARK(BM_PtInRegionEveryPixel)->Unit(benchmark::kMillisecond);

void BM_WalkSpans(benchmark::State& state) {
  const CRgn& rgn = Region();
  std::vector<BYTE>& image = Image();
  const long long stride = RowStride(kWidth);
  for (auto _ : state) {
    // The callback gets row y and span a..b-1: it flips 3 * (b - a) bytes starting at byte 3a,
    // covering all three channels of each pixel.
    rgn.ForEachSpanIn(CRect(0, 0, kWidth, kHeight), [&](int y, int a, int b) {
      BYTE* p = image.data() + y * stride + 3 * a;
      for (int n = 3 * (b - a); n > 0; --n, ++p) *p ^= 0xFF;
    });
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * stride * kHeight);
}
BENCHMARK(BM_WalkSpans)->Unit(benchmark::kMillisecond);

// The floor: the same inversion over every byte of the image.
void BM_OneMemoryPass(benchmark::State& state) {
  std::vector<BYTE>& image = Image();
  for (auto _ : state) {
    // Every byte is inverted, row padding included.
    for (BYTE& b : image) b ^= 0xFF;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(image.size()));
}
BENCHMARK(BM_OneMemoryPass)->Unit(benchmark::kMillisecond);

// Tile effects: one small hexagon region per cell, built and walked.
void BM_SmallCellRegions(benchmark::State& state) {
  CRgn rgn;
  long long pixels = 0;
  for (auto _ : state) {
    for (int cell = 0; cell < 1000; ++cell) {
      // Cells sit on a 40-column grid; for example, cell 41 has centre (24, 28), and 1000 cells
      // fill 25 rows. Cell 0 is centred at (0, 0), so part of its hexagon has negative
      // coordinates.
      const int cx = (cell % 40) * 24, cy = (cell / 40) * 28;
      const CPoint hex[6] = {{cx - 16, cy}, {cx - 8, cy - 14}, {cx + 8, cy - 14},
                             {cx + 16, cy}, {cx + 8, cy + 14}, {cx - 8, cy + 14}};
      // The same CRgn is rebuilt for each cell. Summing the span widths into pixels keeps the walk
      // from being dropped.
      rgn.CreatePolygonRgn(hex, 6, ALTERNATE);
      rgn.ForEachSpan([&](int, int a, int b) { pixels += b - a; });
    }
    benchmark::DoNotOptimize(pixels);
  }
  // Items are cells, so the rate reads as hexagon regions built and walked per second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SmallCellRegions);

// Drawing the whole region through a device context (clip, ROP2 XOR).
void BM_DeviceContextXorRegion(benchmark::State& state) {
  const std::vector<CPoint> pts = Outline();
  Surface surface(kWidth, kHeight);
  CDC dc(&surface);
  CBrush white(RGB(255, 255, 255));
  dc.SelectObject(&white);
  dc.SelectStockObject(NULL_PEN);
  // With the null pen only the fill is drawn, and the XOR mode toggles the region's pixels on each
  // iteration.
  dc.SetROP2(R2_XORPEN);
  for (auto _ : state) {
    dc.Polygon(pts.data(), static_cast<int>(pts.size()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DeviceContextXorRegion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
