// The effect command flow's own cost on a 6000 x 4000 picture, and undo and
// redo of one step. The flow around an engine call (base copy, free, history
// file, counters, line, repaint of the fitted main view) is timed with an
// engine call that does nothing; undo and redo load one step's file, refit
// and repaint. Each reports `x_goal`: its time over its goal, measured in the
// same process:
//   flow:        2 memory passes of the layer + 1 sequential write of it
//   undo / redo: 1.5 x reading the step's file + 1 memory pass
// (a memory pass is one memcpy of the layer into a block already touched; a
// write or read is one fwrite or fread of the whole layer to or from a file
// in the document's history folder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/ProgramBench.h"
#include "bench/QtBenchMain.h"
#include "effects/commands/EffectCommand.h"
#include "effects/commands/EffectFamilies.h"
#include "effects/commands/EffectFlow.h"
#include "effects/edges/kernels/EdgeKernels.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Modal.h"
#include "views/CSorrelinView.h"

namespace {

using bench::BestSeconds;
using bench::kHeight;
using bench::kWidth;
using bench::Seconds;

// The program as it runs, the main view fitted to the photo.
struct Scene : bench::ProgramScene {
  Scene() : ProgramScene(true) {
    doc->m_pImage = bench::SawtoothPicture(kWidth, kHeight);
    FitMainView();
  }

  // One memory pass, one sequential write and one read of the layer.
  struct Floors {
    double pass, write, read;
  };
  Floors MeasureFloors() {
    const CQvImage& img = *doc->m_pImage;
    const size_t bytes = static_cast<size_t>(img.LayerBytes());
    std::vector<BYTE> copy(bytes, 1);
    Floors f;
    f.pass = BestSeconds([&] { std::memcpy(copy.data(), img.pixels, bytes); });
    const std::string path = doc->GetHistoryFileName(99);
    f.write = BestSeconds([&] {
      std::remove(path.c_str());
      std::FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(img.pixels, 1, bytes, file);
      std::fclose(file);
    });
    f.read = BestSeconds([&] {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (std::fread(copy.data(), 1, bytes, file) != bytes) std::abort();
      std::fclose(file);
    });
    std::remove(path.c_str());
    return f;
  }

  // Back to no history, so every run records step 0 again, into a new
  // file as every recorded step is.
  void ForgetHistory() {
    std::remove(doc->GetHistoryFileName(0).c_str());
    doc->m_nHistoryPos = doc->m_nHistoryLast = -1;
    frame.ClearHistory();
  }
};

// Each run's seconds; x_goal is the fastest run over the goal (the floors
// are fastest runs too), x_goal_mean the mean run over it.
void Report(benchmark::State& state, const std::vector<double>& runs, double goalSeconds, const Scene::Floors& f) {
  double total = 0;
  for (double r : runs) total += r;
  state.counters["x_goal"] = *std::min_element(runs.begin(), runs.end()) / goalSeconds;
  state.counters["x_goal_mean"] = total / static_cast<double>(runs.size()) / goalSeconds;
  state.counters["goal_ms"] = goalSeconds * 1e3;
  state.counters["pass_ms"] = f.pass * 1e3;
  state.counters["write_ms"] = f.write * 1e3;
  state.counters["read_ms"] = f.read * 1e3;
}

}  // namespace

static void BM_FlowAroundNoOpEngine(benchmark::State& state) {
  Scene scene;
  const Scene::Floors floors = scene.MeasureFloors();
  const effects::EffectCommand row = effects::EffectRow(1, "OnNothing", "なし").Engine([](CQvImage&) {});
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(Seconds([&] {
      effects::RunEffectCommand(*scene.doc, row);
      g_pMainView->Client()->PaintInvalid();
    }));
    scene.ForgetHistory();
  }
  Report(state, runs, 2 * floors.pass + floors.write, floors);
  // Its two large parts alone, fastest of several.
  CQvImage& img = *scene.doc->m_pImage;
  state.counters["backup_free_ms"] = BestSeconds([&] {
    img.BackupPixels();
    img.FreeBase();
  }) * 1e3;
  const std::string path = scene.doc->GetHistoryFileName(0);
  state.counters["history_file_ms"] = BestSeconds([&] {
    std::remove(path.c_str());
    img.SaveHistoryFile(path.c_str());
  }) * 1e3;
  std::remove(path.c_str());
}

static void BM_UndoRedoOneStep(benchmark::State& state) {
  Scene scene;
  const Scene::Floors floors = scene.MeasureFloors();
  const effects::EffectCommand invert =
      effects::EffectRow(2, "OnInvert", "反転").Engine([](CQvImage& img) { img.Invert(); });
  effects::RunEffectCommand(*scene.doc, invert);
  effects::RunEffectCommand(*scene.doc, invert);
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(Seconds([&] {
      if (scene.doc->m_nHistoryPos == 1) {
        scene.doc->OnEditUndo();
      } else {
        scene.doc->OnEditRedo();
      }
      g_pMainView->Client()->PaintInvalid();
    }));
  }
  Report(state, runs, 1.5 * floors.read + floors.pass, floors);
}

// The pencil command (its dialog answered OK at the start values: 左上,
// level 3, strength 2, pressure 5, density 200), repaint included, against
// the sum of its nineteen engine steps, each timed alone on the picture as
// the steps before it leave it. x_steps is the command over that sum (goal:
// at most 1.5).
static void BM_PencilCommandAgainstItsSteps(benchmark::State& state) {
  Scene scene;
  const effects::EffectCommand* pencil = effects::FindEffectCommand(32944);
  ui::ScopedResponder ok([](ui::ModalRequest& q) {
    return q.kind == ui::ModalKind::Dialog ? ui::IDOK : ui::kNotAnswered;
  });
  CQvImage& img = *scene.doc->m_pImage;
  const std::vector<BYTE> picture(img.pixels, img.pixels + img.LayerBytes());
  std::vector<double> runs;
  for (auto _ : state) {
    std::memcpy(img.pixels, picture.data(), picture.size());
    runs.push_back(Seconds([&] {
      effects::RunEffectCommand(*scene.doc, *pencil);
      g_pMainView->Client()->PaintInvalid();
    }));
    scene.ForgetHistory();
  }

  const kernels::Kernel edge = kernels::BuildOutlineKernel(kernels::kUpperLeft, 3, 2, kernels::RowOrder::kStored);
  const kernels::Kernel pressure = kernels::PressureKernel(5);
  const std::function<void()> steps[] = {
      [&] { img.SnapshotOver(); },
      [&] { img.BackupPixels(); },
      [&] { img.ConvolveInverted(edge.Data(), edge.size, edge.divisor); },
      [&] { img.BackupPixels(); },
      [&] { img.ToGrayscale(); },
      [&] { img.PixelsToMask(); },
      [&] { img.InvertMask(); },
      [&] { img.FillBase(255, 255, 255); },
      [&] { img.Compose(); },
      [&] { img.FreeBase(); },
      [&] { img.FreeOver(); },
      [&] { img.FreeMask(); },
      [&] { img.BackupPixels(); },
      [&] { img.Convolve(pressure.Data(), pressure.size, pressure.divisor); },
      [&] { img.BackupPixels(); },
      [&] { img.MapLevels(0, 255, 200, 255, 0); },
      [&] { img.BackupPixels(); },
      [&] { img.ToGrayscale(); },
      [&] { img.FreeBase(); },
  };
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    std::memcpy(img.pixels, picture.data(), picture.size());
    double sum = 0;
    for (const auto& step : steps) sum += Seconds(step);
    best = std::min(best, sum);
  }
  state.counters["steps_ms"] = best * 1e3;
  state.counters["x_steps"] = *std::min_element(runs.begin(), runs.end()) / best;
}

BENCHMARK(BM_FlowAroundNoOpEngine)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_UndoRedoOneStep)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PencilCommandAgainstItsSteps)->Unit(benchmark::kMillisecond)->Iterations(7);

ZANTHORP_QT_BENCHMARK_MAIN()
