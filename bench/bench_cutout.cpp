// The cut-out on a full-size photograph (6000 x 4000) with a 100-point
// outline: the full cut (copy of the image into the base layer, region, split)
// next to one plain memory pass over a layer, and the re-cut after moving one
// point (base copy, region, split of the box) next to the split of the box
// alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "bench/BenchShapes.h"
#include "platform/gdi/CRgn.h"

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::Outline;


// Mirrors each point vertically, y becoming kHeight - 1 - y (0 maps to 3999, 3999 to 0); every
// outline is mirrored before its region is made.
void Flip(std::vector<CPoint>& pts) {
  for (CPoint& p : pts) p.y = kHeight - 1 - p.y;
}

// The smallest box holding all points, seeded with the first, so pts must not be empty; right and
// bottom are the largest coordinates themselves.
CRect BoxOf(const std::vector<CPoint>& pts) {
  CRect box(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
  for (const CPoint& p : pts) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// source keeps the picture in its pixels layer (byte i is i * 31 mod 256); work has only a base
// layer, which CopyBase refills so each run starts from the same bytes.
struct Images {
  CQvImage source;
  CQvImage work;
  Images() {
    for (CQvImage* img : {&source, &work}) {
      img->width = kWidth;
      img->height = kHeight;
      img->bytesPerPixel = 3;
    }
    source.pixels = source.AllocLayer(false);
    for (long long i = 0; i < source.LayerBytes(); ++i) source.pixels[i] = static_cast<BYTE>(i * 31);
    work.basePixels = work.AllocLayer(false);
  }
  void CopyBase() { std::memcpy(work.basePixels, source.pixels, static_cast<std::size_t>(source.LayerBytes())); }
};

Images& Shared() {
  static Images images;
  return images;
}

// The floor: one memcpy of a whole layer, against which the cut timings are read.
void BM_OneLayerPass(benchmark::State& state) {
  Images& im = Shared();
  for (auto _ : state) {
    im.CopyBase();
    benchmark::DoNotOptimize(im.work.basePixels);
  }
}
BENCHMARK(BM_OneLayerPass)->Unit(benchmark::kMillisecond);

void BM_FullCut(benchmark::State& state) {
  Images& im = Shared();
  std::vector<CPoint> pts = Outline();
  Flip(pts);
  for (auto _ : state) {
    im.CopyBase();
    CRgn rgn;
    rgn.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
    CRect box = BoxOf(pts);
    benchmark::DoNotOptimize(im.work.CutOut(&rgn, &box, 255, 255, 255));
  }
}
BENCHMARK(BM_FullCut)->Unit(benchmark::kMillisecond);

// The moved point, its neighbours and its old position.
struct Move {
  std::vector<CPoint> pts;
  CRect box;
  // Point 10 moves by (+40, -25); the box covers its neighbours 9 and 11 and its new and old
  // positions, then is mirrored like the points, top from the old bottom, so top stays above
  // bottom.
  Move() {
    pts = Outline();
    const CPoint old = pts[10];
    pts[10].x += 40;
    pts[10].y -= 25;
    box = BoxOf({pts[9], pts[10], pts[11], old});
    Flip(pts);
    box = CRect(box.left, kHeight - 1 - box.bottom, box.right, kHeight - 1 - box.top);
  }
};

// One untimed full cut first leaves work in the state UpdateCutOut starts from.
void BM_RecutAfterMove(benchmark::State& state) {
  Images& im = Shared();
  std::vector<CPoint> outline = Outline();
  Flip(outline);
  CRgn first;
  first.CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), ALTERNATE);
  CRect all = BoxOf(outline);
  im.CopyBase();
  im.work.CutOut(&first, &all, 255, 255, 255);
  const Move move;
  for (auto _ : state) {
    im.CopyBase();
    CRgn rgn;
    rgn.CreatePolygonRgn(move.pts.data(), static_cast<int>(move.pts.size()), ALTERNATE);
    CRect box = move.box;
    benchmark::DoNotOptimize(im.work.UpdateCutOut(&rgn, &box, 255, 255, 255));
  }
  state.counters["box_pixels"] = static_cast<double>(move.box.Width()) * move.box.Height();
}
BENCHMARK(BM_RecutAfterMove)->Unit(benchmark::kMillisecond);

// The region is built once and the base is not copied, so the gap to BM_RecutAfterMove is those
// two steps.
void BM_SplitOfTheBoxAlone(benchmark::State& state) {
  Images& im = Shared();
  const Move move;
  CRgn rgn;
  rgn.CreatePolygonRgn(move.pts.data(), static_cast<int>(move.pts.size()), ALTERNATE);
  for (auto _ : state) {
    CRect box = move.box;
    benchmark::DoNotOptimize(im.work.UpdateCutOut(&rgn, &box, 255, 255, 255));
  }
}
BENCHMARK(BM_SplitOfTheBoxAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
