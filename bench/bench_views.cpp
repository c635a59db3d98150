// The costs of point editing on a large photo: one drag step (XOR lines in
// the three views, the moved boxes repainted) and a full repaint of a view,
// fitted and at 1:1. A drag must stay far below a frame's time however
// large the image is.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench/BenchShapes.h"
#include "bench/QtBenchMain.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

CQvImage* Photo(int width, int height, bool withOver) {
  CQvImage* image = bench::SawtoothPicture(width, height);
  if (withOver) {
    image->overPixels = image->AllocLayer(false);
    std::copy(image->pixels, image->pixels + image->LayerBytes(), image->overPixels);
  }
  return image;
}

// A document with a 4000 x 3000 photo and a polygon, and the three views at
// typical pane sizes, fitted or at 1:1.
struct Scene {
  explicit Scene(bool fit) {
    doc->m_pImage = Photo(4000, 3000, false);
    doc->m_pWorkImage = Photo(4000, 3000, true);
    const int n = 40;
    for (int i = 0; i < n; ++i) {
      const double a = 6.283185307179586 * i / n;
      doc->AppendPoint(2000 + static_cast<int>(1200 * std::cos(a)), 1500 + static_cast<int>(1000 * std::sin(a)),
                       255, 0, 0);
    }
    const struct {
      PointEditView* view;
      int w, h;
    } panes[] = {{main.get(), 960, 1000}, {center.get(), 940, 490}, {dkp.get(), 940, 490}};
    for (const auto& p : panes) {
      p.view->resize(p.w, p.h);
      p.view->show();
      p.view->OnInitialUpdate();
      if (fit) p.view->OnViewFit();
      p.view->UpdateFitScale();
      p.view->UpdateScrollSizes();
      // At 1:1 each view shows the dragged point near its top-left corner.
      p.view->ScrollToPosition(CPoint(doc->m_points[0].x - 300, doc->m_points[0].y - 300));
    }
    QApplication::processEvents();
    PaintAll();
  }
  void PaintAll() {
    for (PointEditView* v : {static_cast<PointEditView*>(main.get()), static_cast<PointEditView*>(dkp.get()),
                             static_cast<PointEditView*>(center.get())})
      v->Client()->PaintInvalid();
  }
  std::unique_ptr<CSorrelinDoc> doc = std::make_unique<CSorrelinDoc>();
  std::unique_ptr<CSorrelinView> main = std::make_unique<CSorrelinView>();
  std::unique_ptr<CCenterView> center = std::make_unique<CCenterView>();
  std::unique_ptr<CDKPView> dkp = std::make_unique<CDKPView>();
};

void DragStep(benchmark::State& state, bool fit) {
  Scene scene(fit);
  PointEditView& view = *scene.main;
  const CPoint start = view.ImageToClient(scene.doc->m_points[0]);
  view.OnLButtonDown(0, start);
  if (scene.doc->m_nCurPoint != 0) state.SkipWithError("the press selected no point");
  int step = 0;
  for (auto _ : state) {
    view.DragPoint(0, CPoint(start.x - 40 + (step++ % 80), start.y));
    scene.PaintAll();
  }
  view.OnLButtonUp(0, start);
}

void FullRepaint(benchmark::State& state, bool fit) {
  Scene scene(fit);
  for (auto _ : state) {
    scene.main->Invalidate(TRUE);
    scene.main->Client()->PaintInvalid();
  }
}

}  // namespace

static void BM_DragStepFitted(benchmark::State& state) { DragStep(state, true); }
static void BM_DragStepActualSize(benchmark::State& state) { DragStep(state, false); }
static void BM_FullRepaintFitted(benchmark::State& state) { FullRepaint(state, true); }
static void BM_FullRepaintActualSize(benchmark::State& state) { FullRepaint(state, false); }
BENCHMARK(BM_DragStepFitted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepActualSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintFitted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintActualSize)->Unit(benchmark::kMicrosecond);

ZANTHORP_QT_BENCHMARK_MAIN()
