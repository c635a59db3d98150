// Entering composition mode on a 6000 x 4000 picture and one repaint of the
// composite in the fitted main view: the picker opened on the history list
// (its preview reads the current step), a line chosen (its preview reads
// that step), OK, the layers made (mask, over copy, composite) and the main
// view painted once. The goal is 150 ms (`x_goal` = the fastest run over
// it); the picker's part and the layering with the paint are reported
// apart. Each run leaves the mode again (not timed).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <vector>

#include "bench/ProgramBench.h"
#include "bench/QtBenchMain.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Commands.h"
#include "platform/ui/Modal.h"
#include "res/CompositionResources.h"
#include "res/DocumentResources.h"
#include "tools/CCaptureAreaDlg.h"
#include "tools/CCompositeSelectDlg.h"
#include "views/CSorrelinView.h"

namespace {

using bench::Clock;
using bench::kHeight;
using bench::kWidth;
using bench::Since;

constexpr double kGoalSeconds = 0.150;

// The program as it runs, the main view fitted to the photo, and the
// document's history holding two steps of the photo, the second current.
struct Scene : bench::ProgramScene {
  Scene() : ProgramScene(true) {
    ui::router().SetDocument(doc.get());
    doc->m_pImage = bench::SawtoothPicture(kWidth, kHeight);
    for (int step = 0; step < 2; ++step) ui::router().Execute(32832);  // 反転, twice
    FitMainView();
  }
  ~Scene() { ui::router().SetDocument(nullptr); }
};

}  // namespace

static void BM_EnterCompositionModeAndPaint(benchmark::State& state) {
  Scene scene;
  Clock::time_point start;
  double pickerSeconds = 0;
  // The picker answers at once: line 0 chosen, OK; its end is the picker's
  // share of the run.
  ui::ScopedResponder responder([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::Dialog || q.templateId != res::compose::IDD_COMPOSITE_SELECT)
      return ui::IDCANCEL;
    auto* picker = dynamic_cast<CCompositeSelectDlg*>(q.dialog);
    picker->SetCurSel(res::compose::IDC_HISTORY_LIST, 0);
    picker->ClickDlgButton(ui::IDOK);
    pickerSeconds = Since(start);
    return ui::IDOK;
  });
  std::vector<double> runs, pickers;
  for (auto _ : state) {
    start = Clock::now();
    scene.doc->OnComposeMode();
    g_pMainView->Client()->PaintInvalid();
    runs.push_back(Since(start));
    pickers.push_back(pickerSeconds);
    if (!scene.doc->m_bComposeMode) state.SkipWithError("composition mode was not entered");
    scene.doc->m_pComposeWnd->reject();  // leaves the mode
    QApplication::processEvents();
  }
  const auto best = std::min_element(runs.begin(), runs.end()) - runs.begin();
  state.counters["x_goal"] = runs[best] / kGoalSeconds;
  state.counters["best_ms"] = runs[best] * 1e3;
  state.counters["picker_ms"] = pickers[best] * 1e3;
  state.counters["layers_paint_ms"] = (runs[best] - pickers[best]) * 1e3;
}

BENCHMARK(BM_EnterCompositionModeAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

ZANTHORP_QT_BENCHMARK_MAIN()
