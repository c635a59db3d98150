// A region edit's whole run (base copy, kept layers, edit region, engine call,
// repaint) on a 6000 x 4000 picture inside the 100-point outline, for the
// region mosaic (10 x 10 cells), the region blur (sigma 5) and the inversion,
// against the same run inside a polygon round the whole picture. The flow's
// own cost (two new layers and a copy of the picture, the same whatever the
// region) is measured with a polygon without area. Each reports:
//   area, box:  the outline's and its bounding box's share of the pixels;
//   whole_ms:   the run round the whole picture; flow_ms: the run without area;
//   x_area:     (outline - flow) / (whole - flow) / area: 1 when the work
//               beyond the flow's copies is proportional to the region;
//   x_box:      the same over the box's share (the blurs work on the whole
//               box, which they leave blurred in the base layer);
//   pass_ms:    one memory pass of the layer, for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/BenchShapes.h"
#include "bench/ProgramBench.h"
#include "bench/QtBenchMain.h"
#include "effects/commands/RegionEditCommand.h"
#include "effects/commands/RegionEditFlow.h"
#include "model/image/CQvImage.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// The program as it runs (the frame not shown), and a document whose image
// and cut image hold the photo.
struct Scene : bench::ProgramScene {
  Scene() : ProgramScene(false) {
    doc->m_pImage = bench::SawtoothPicture(kWidth, kHeight);
    doc->m_pWorkImage = new CQvImage();
    doc->RestoreWorkPixels();
  }

  void SetPoints(const std::vector<CPoint>& points) {
    doc->RemoveAllPoints();
    for (const CPoint& p : points) doc->AppendPoint(p.x, p.y, 255, 0, 0);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

const std::vector<CPoint> kWhole = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
// Three points on a line: a region without a pixel.
const std::vector<CPoint> kNoArea = {{10, 10}, {20, 10}, {30, 10}};

// A region edit without a dialog that runs `engine` on the edit region.
template <class Engine>
effects::RegionEditCommand Row(Engine engine) {
  return effects::RegionRow(0, "OnBench", "bench").Engine(engine);
}

double RunSeconds(Scene& s, const effects::RegionEditCommand& row) {
  return bench::Seconds([&] { effects::RunRegionEdit(*s.doc, row); });
}

double Best(Scene& s, const effects::RegionEditCommand& row, int runs) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, RunSeconds(s, row));
  return best;
}

double Share(long long pixels) { return static_cast<double>(pixels) / (static_cast<double>(kWidth) * kHeight); }

template <class Engine>
void RegionEdit(benchmark::State& state, Engine engine) {
  Scene& s = TheScene();
  const effects::RegionEditCommand row = Row(engine);
  s.SetPoints(kWhole);
  const double whole = Best(s, row, 3);
  s.SetPoints(kNoArea);
  const double flow = Best(s, row, 3);

  s.SetPoints(bench::Outline());
  CRgn region;
  CRect box;
  s.doc->BuildEditRegion(region, box);
  long long area = 0;
  region.ForEachSpanIn(CRect(0, 0, kWidth, kHeight), [&](int, int x0, int x1) { area += x1 - x0; });
  double total = 0;
  for (auto _ : state) {
    const double t = RunSeconds(s, row);
    state.SetIterationTime(t);
    total += t;
  }
  const double mean = total / static_cast<double>(state.iterations());
  const double net = (mean - flow) / (whole - flow);
  const double boxShare = Share(static_cast<long long>(box.Width()) * box.Height());
  state.counters["area"] = Share(area);
  state.counters["box"] = boxShare;
  state.counters["whole_ms"] = whole * 1e3;
  state.counters["flow_ms"] = flow * 1e3;
  state.counters["x_area"] = net / Share(area);
  state.counters["x_box"] = net / boxShare;
  std::vector<BYTE> copy(static_cast<std::size_t>(s.doc->m_pImage->LayerBytes()));
  const BYTE* pixels = s.doc->m_pImage->pixels;
  state.counters["pass_ms"] = bench::Seconds([&] { std::memcpy(copy.data(), pixels, copy.size()); }) * 1e3;
}

void BM_RegionMosaic(benchmark::State& state) {
  RegionEdit(state, [](CQvImage& img, CRgn* region, CRect* box) { return img.RegionMosaic(region, box, 10, 10); });
}
void BM_RegionBlur(benchmark::State& state) {
  RegionEdit(state, [](CQvImage& img, CRgn* region, CRect* box) { return img.RegionBlur(region, box, 5.0); });
}
// The flow alone: an inversion costs about one pass of the region.
void BM_RegionInvert(benchmark::State& state) {
  RegionEdit(state, [](CQvImage& img, CRgn* region, CRect* box) { return img.RegionInvert(region, box); });
}

}  // namespace

BENCHMARK(BM_RegionMosaic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegionBlur)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegionInvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

ZANTHORP_QT_BENCHMARK_MAIN();
