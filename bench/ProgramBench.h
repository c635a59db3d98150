// Shared set-up of the benchmarks that time the program itself: the frame
// with its views at a usual size around a document, and the stopwatch.
#pragma once

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/CMainFrame.h"
#include "bench/BenchShapes.h"
#include "model/document/CSorrelinDoc.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Profile.h"
#include "views/CSorrelinView.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <class Fn>
double Seconds(Fn&& fn) {
  const auto start = Clock::now();
  fn();
  return Since(start);
}

template <class Fn>
double BestSeconds(Fn&& fn, int runs = 7) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(fn));
  return best;
}

// The program as it runs: the Qt host, a profile in memory, the frame with
// its views in a pane of a usual size (shown or not) and a document without
// a picture.
struct ProgramScene {
  explicit ProgramScene(bool shown) {
    ui::SetProfile(&profile);
    frame.LoadFrame();
    frame.resize(1600, 1000);
    if (shown) frame.show();
    doc = std::make_unique<CSorrelinDoc>();
  }
  ~ProgramScene() {
    doc.reset();
    ui::SetProfile(nullptr);
  }
  ProgramScene(const ProgramScene&) = delete;
  ProgramScene& operator=(const ProgramScene&) = delete;

  // The main view fitted to the document's picture, and the paint that follows.
  void FitMainView() {
    g_pMainView->m_bFit = true;
    g_pMainView->UpdateFitScale();
    g_pMainView->UpdateScrollSizes();
    QApplication::processEvents();
  }

  qtui::QtHost host;
  ui::MemoryProfile profile;
  CMainFrame frame;
  std::unique_ptr<CSorrelinDoc> doc;
};

}  // namespace bench
