// Polygon-tile mosaics on a 4000 x 3000 picture: the hexagon pattern and the
// hexagon mosaic at the smallest spacing, random triangles at the finest
// setting, the glass cells and the pyramid. Each result carries x_floor (its
// time per run over one memory pass of the layer). The *_PointTest runs
// paint the same tiles by testing every pixel of each tile's box with
// PtInRegion, the straightforward form that the span walks replace; their
// time over the span form's is the speed-up of walking spans.
#include <cmath>
#include <vector>

#include "bench/EngineBench.h"
#include "effects/engine/HexLattice.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"

namespace {

using engine_bench::kHeight;
using engine_bench::kWidth;

void Run(benchmark::State& state, const std::function<void(CQvImage&)>& op) {
  engine_bench::RunAgainstFloor(state, op);
}

// Paints a polygon's pixels of box l .. r, b .. t (ends included) in their
// mean, testing each pixel with PtInRegion.
void PointTestTile(CQvImage& img, CRgn& region, const CPoint* v, int count, int l, int b, int r, int t) {
  region.CreatePolygonRgn(v, count, ALTERNATE);
  const long long stride = img.Stride();
  long long sum[3] = {0, 0, 0}, n = 0;
  for (int y = b < 0 ? 0 : b; y <= t && y < img.height; ++y)
    for (int x = l < 0 ? 0 : l; x <= r && x < img.width; ++x)
      if (region.PtInRegion(x, y)) {
        const BYTE* p = img.basePixels + y * stride + x * 3;
        sum[0] += p[0], sum[1] += p[1], sum[2] += p[2], ++n;
      }
  if (n == 0) return;
  for (int y = b < 0 ? 0 : b; y <= t && y < img.height; ++y)
    for (int x = l < 0 ? 0 : l; x <= r && x < img.width; ++x)
      if (region.PtInRegion(x, y)) {
        BYTE* p = img.pixels + y * stride + x * 3;
        p[0] = BYTE(sum[0] / n), p[1] = BYTE(sum[1] / n), p[2] = BYTE(sum[2] / n);
      }
}

void BM_PatternDisc_Spacing5(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.PatternDisc(5, 0.8, 0, 0, 0); });
}
BENCHMARK(BM_PatternDisc_Spacing5)->Unit(benchmark::kMillisecond);

void BM_PatternSphere_Spacing5(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.PatternSphere(5, 5, 50, 0.8, 0, 0, 0, 2); });
}
BENCHMARK(BM_PatternSphere_Spacing5)->Unit(benchmark::kMillisecond);

void BM_MosaicHexagons_Side5(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.MosaicHexagons(5); });
}
BENCHMARK(BM_MosaicHexagons_Side5)->Unit(benchmark::kMillisecond);

void BM_MosaicHexagons_Side5_PointTest(benchmark::State& state) {
  Run(state, [](CQvImage& img) {
    const engine::HexLattice t(5, img.width, img.height);
    const int n = t.Columns() - 3, m = t.Rows() - 2;
    CRgn region;
    for (int p = 0; p < 2; ++p)
      for (int r = p; r < m; r += 2)
        for (int i = p; i < n; i += 3) {
          const std::array<CPoint, 6> v = t.Cell(r, i);
          PointTestTile(img, region, v.data(), 6, t.Lf(r, i).x, t.T(r, i).y, t.Rt(r, i + 1).x, t.T(r + 2, i).y);
        }
  });
}
BENCHMARK(BM_MosaicHexagons_Side5_PointTest)->Unit(benchmark::kMillisecond);

// The finest setting: half the shorter side across, rows in proportion.
constexpr int kFineColumns = kHeight / 2;
constexpr int kFineRows = kFineColumns * kHeight / kWidth;

void BM_MosaicRandomTriangles_Finest(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.MosaicRandomTriangles(kFineColumns, kFineRows); });
}
BENCHMARK(BM_MosaicRandomTriangles_Finest)->Unit(benchmark::kMillisecond);

void BM_MosaicRandomTriangles_Finest_PointTest(benchmark::State& state) {
  Run(state, [](CQvImage& img) {
    const int cols = kFineColumns, rows = kFineRows;
    const int cw = img.width / cols + 1, ch = img.height / rows + 1;
    std::vector<CPoint> pts(static_cast<std::size_t>(cols + 2) * (rows + 2));
    const auto P = [&](int c, int k) -> CPoint& { return pts[static_cast<std::size_t>(c) * (rows + 2) + k]; };
    crt::srand(0);
    for (int c = 0; c <= cols + 1; ++c)
      for (int k = 0; k <= rows + 1; ++k) {
        const int rx = crt::rand();
        const int ry = crt::rand();
        P(c, k) = CPoint((c - 1) * cw + rx % cw, (k - 1) * ch + ry % ch);
      }
    CRgn first, second;
    const long long stride = img.Stride();
    for (int c = 0; c <= cols; ++c)
      for (int k = 0; k <= rows; ++k) {
        const CPoint a[3] = {P(c + 1, k), P(c, k + 1), P(c + 1, k + 1)};
        const CPoint b[3] = {P(c, k), P(c + 1, k), P(c, k + 1)};
        first.CreatePolygonRgn(a, 3, ALTERNATE);
        second.CreatePolygonRgn(b, 3, ALTERNATE);
        const CPoint o = P(c, k);
        long long sum[2][3] = {}, n[2] = {};
        const auto scan = [&](auto&& visit) {
          for (int y = o.y - 2 * ch; y < o.y + 2 * ch; ++y)
            for (int x = o.x - 2 * cw; x < o.x + 2 * cw; ++x) {
              if (x < 0 || x >= img.width || y < 0 || y >= img.height) continue;
              const int t = first.PtInRegion(x, y) ? 0 : second.PtInRegion(x, y) ? 1 : -1;
              if (t >= 0) visit(t, x, y);
            }
        };
        scan([&](int t, int x, int y) {
          const BYTE* p = img.basePixels + y * stride + x * 3;
          sum[t][0] += p[0], sum[t][1] += p[1], sum[t][2] += p[2], ++n[t];
        });
        scan([&](int t, int x, int y) {
          BYTE* p = img.pixels + y * stride + x * 3;
          for (int ch3 = 0; ch3 < 3; ++ch3) p[ch3] = BYTE(sum[t][ch3] / n[t]);
        });
      }
  });
}
BENCHMARK(BM_MosaicRandomTriangles_Finest_PointTest)->Unit(benchmark::kMillisecond);

void BM_GlassTriangles_10x10(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.GlassEffect(10, 10); });
}
BENCHMARK(BM_GlassTriangles_10x10)->Unit(benchmark::kMillisecond);

void BM_GlassDiamonds_10x10(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.GlassEffect2(10, 10); });
}
BENCHMARK(BM_GlassDiamonds_10x10)->Unit(benchmark::kMillisecond);

void BM_GlassHexagons_10x10(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.GlassEffect3(10, 10); });
}
BENCHMARK(BM_GlassHexagons_10x10)->Unit(benchmark::kMillisecond);

void BM_GlassPyramid_40x40(benchmark::State& state) {
  Run(state, [](CQvImage& img) { img.GlassPyramid(40, 40, 20, 20); });
}
BENCHMARK(BM_GlassPyramid_40x40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
