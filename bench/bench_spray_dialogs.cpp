// The spray, pile and spray-move dialogs painting on a 6000 x 4000 picture,
// on a 1920 x 1080 offscreen desktop. The spray and pile dialogs' goal is a
// paint (thumbnail, red frame, region and its preview) under 30 ms in every
// mode at the default sliders; the spray-move dialog's goal is its first
// paint (the scaled picture, the view's pixels read once and the effect on
// them) under 100 ms. Each reports `x_goal`, its time over its goal.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchShapes.h"
#include "effects/dialogs/CPileDlg.h"
#include "effects/dialogs/CSprayEffectDlg.h"
#include "effects/dialogs/CSprayMoveDlg.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Profile.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// Smooth gradients with a fine texture, so the luminance tests and the
// oil painting's levels see a photograph's spread of values.
CQvImage* Photo() {
  CQvImage* image = bench::NewPicture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    BYTE* p = image->pixels + y * image->Stride();
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const int texture = (x * 7 + y * 13) % 17;
      p[0] = static_cast<BYTE>(x * 255 / kWidth + texture);
      p[1] = static_cast<BYTE>(y * 255 / kHeight + texture);
      p[2] = static_cast<BYTE>((x + y) / 40 + 3 * texture);
    }
  }
  return image;
}

struct Scene {
  Scene() {
    ui::SetProfile(&profile);
    doc = std::make_unique<CSorrelinDoc>();
    doc->m_pImage = Photo();
  }
  ~Scene() {
    doc.reset();
    ui::SetProfile(nullptr);
  }
  ui::MemoryProfile profile;
  std::unique_ptr<CSorrelinDoc> doc;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The dialogs' paint flow, reachable from here.
template <class Dlg>
struct Painted : Dlg {
  using Dlg::OnPaint;
};

template <class Dlg>
void TimePaints(benchmark::State& state, int mode, double goalSeconds) {
  TheScene();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Painted<Dlg> dlg;
    dlg.m_mode = mode;
    dlg.Create();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    dlg.OnPaint();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    dlg.DestroyWindow();
    state.ResumeTiming();
  }
  state.counters["x_goal"] = total / static_cast<double>(state.iterations()) / goalSeconds;
}

void BM_SprayDialogPaint(benchmark::State& state) {
  TimePaints<CSprayEffectDlg>(state, static_cast<int>(state.range(0)), 0.030);
}
BENCHMARK(BM_SprayDialogPaint)->DenseRange(0, 28)->Unit(benchmark::kMillisecond);

void BM_PileDialogPaint(benchmark::State& state) {
  TimePaints<CPileDlg>(state, static_cast<int>(state.range(0)), 0.030);
}
BENCHMARK(BM_PileDialogPaint)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// The first paint of a new dialog (its view's pixels not yet read).
void BM_SprayMoveFirstPaint(benchmark::State& state) {
  TimePaints<CSprayMoveDlg>(state, 0, 0.100);
}
BENCHMARK(BM_SprayMoveFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

// A 1920 x 1080 offscreen desktop, which the spray-move dialog fills.
int main(int argc, char** argv) {
  const char* config = "/tmp/zanthorp-bench-screen.json";
  if (std::FILE* f = std::fopen(config, "w")) {
    std::fputs(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080}]})", f);
    std::fclose(f);
  }
  setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + config).c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
