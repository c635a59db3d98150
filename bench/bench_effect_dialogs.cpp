// The effect dialogs on a 6000 x 4000 picture, on the real widgets: one step
// of a thumbnail drag (the origin moved, the fitted thumbnail drawn with its
// red frame, the raw region drawn, the two frames repainted) and the
// preview computed again after a slider release (the whole paint flow with
// the effect, the frames repainted). Each must stay under a frame's 16 ms.
// Opening costs (the histogram's count, the average colour's mean) are
// timed apart.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchShapes.h"
#include "bench/QtBenchMain.h"
#include "effects/dialogs/CAddNoiseDlg.h"
#include "effects/dialogs/CBeadsDlg.h"
#include "effects/dialogs/CBlindDlg.h"
#include "effects/dialogs/CBlurDlg.h"
#include "effects/dialogs/CButtonEffectDlg.h"
#include "effects/dialogs/CCircleMosaicDlg.h"
#include "effects/dialogs/CCleanReduceDlg.h"
#include "effects/dialogs/CColorAdjustDlg.h"
#include "effects/dialogs/CColorFilterDlg.h"
#include "effects/dialogs/CCrystalDlg.h"
#include "effects/dialogs/CCustomFilterDlg.h"
#include "effects/dialogs/CCylinderDlg.h"
#include "effects/dialogs/CEnhanceDlg.h"
#include "effects/dialogs/CHistogramDlg.h"
#include "effects/dialogs/CHueFilterDlg.h"
#include "effects/dialogs/CHueGradationDlg.h"
#include "effects/dialogs/CMinMaxFilterDlg.h"
#include "effects/dialogs/CMosaicDlg.h"
#include "effects/dialogs/CPatternDlg.h"
#include "effects/dialogs/CRandomShapeMosaicDlg.h"
#include "effects/dialogs/CRollDlg.h"
#include "effects/dialogs/CShakeDirectionDlg.h"
#include "effects/dialogs/CTileMosaicDlg.h"
#include "effects/dialogs/CToneDlg.h"
#include "effects/dialogs/CWeaveDlg.h"
#include "effects/edges/COutlineDlg.h"
#include "effects/edges/CSketchDlg.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// Smooth gradients with some noise, as a photograph spreads its levels.
CQvImage* Photo() {
  CQvImage* image = bench::NewPicture(kWidth, kHeight);
  std::mt19937 gen(1);
  for (int y = 0; y < kHeight; ++y) {
    BYTE* q = image->pixels + y * image->Stride();
    for (int x = 0; x < kWidth; ++x, q += 3) {
      const int n = static_cast<int>(gen() % 24);
      q[0] = static_cast<BYTE>((x * 255 / kWidth + n) & 0xFF);
      q[1] = static_cast<BYTE>((y * 255 / kHeight + n) & 0xFF);
      q[2] = static_cast<BYTE>(((x + y) * 127 / (kWidth + kHeight) + 2 * n) & 0xFF);
    }
  }
  return image;
}

CSorrelinDoc& Document() {
  static CSorrelinDoc* doc = [] {
    auto* d = new CSorrelinDoc();
    d->m_pImage = Photo();
    return d;
  }();
  return *doc;
}

// Opens the pattern's steps to the benchmark.
template <class Dialog>
struct Open : Dialog {
  using Dialog::OnPaint;
  using Dialog::OnThumbnailLButtonDown;
  using Dialog::OnThumbnailMouseMove;
  using Dialog::OnThumbnailLButtonUp;

  explicit Open(int mode) {
    Dialog::m_mode = mode;
    Dialog::Create();
    Dialog::show();
    QApplication::processEvents();
    Dialog::OnPaint();  // the first paint takes what the dialog computes once
  }
  // The whole-picture dialogs have no preview frame.
  void RepaintFrames() {
    for (int id : {Dialog::ThumbnailId(), Dialog::PreviewId()})
      if (QWidget* frame = Dialog::GetDlgItem(id)) frame->repaint();
  }
};

template <class Dialog>
void DragStep(benchmark::State& state, int mode) {
  Document();
  Open<Dialog> dlg(mode);
  const CRect thumb = dlg.GetControlRect(res::effects::IDC_THUMBNAIL);
  dlg.OnThumbnailLButtonDown(CPoint(thumb.left + 5, thumb.top + 5));
  int i = 0;
  for (auto _ : state) {
    // Back and forth across the thumbnail, so the region really moves.
    const int dx = 5 + (i++ * 7) % (thumb.Width() - 10);
    dlg.OnThumbnailMouseMove(CPoint(thumb.left + dx, thumb.top + thumb.Height() / 2));
    dlg.OnPaint();
    dlg.RepaintFrames();
  }
  dlg.OnThumbnailLButtonUp(CPoint(thumb.left + 5, thumb.top + 5));
}

template <class Dialog>
void Recompute(benchmark::State& state, int mode, int slider, int position) {
  Document();
  Open<Dialog> dlg(mode);
  dlg.SetTrackbarPos(slider, position);
  for (auto _ : state) {
    dlg.OnPaint();
    dlg.RepaintFrames();
  }
}

template <class Dialog>
void OpenDialog(benchmark::State& state, int mode) {
  Document();
  for (auto _ : state) Open<Dialog> dlg(mode);
}

// The random-shape dialog as its commands open it on the picture: 細かさ
// 160 .. 2000, starting at 1080.
struct RandomShapeDialog : CRandomShapeMosaicDlg {
  RandomShapeDialog() {
    m_nImageWidth = kWidth;
    m_nImageHeight = kHeight;
    m_nMin = kHeight / 25;
    m_nMax = kHeight / 2;
  }
};

using namespace res::effects;

template <class Fn>
void Add(const char* name, Fn fn) {
  benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Add("tone/drag_step", [](benchmark::State& s) { DragStep<CToneDlg>(s, 1); });
  Add("tone/contrast_release", [](benchmark::State& s) { Recompute<CToneDlg>(s, 1, IDC_SLIDER1, 40); });
  Add("tone/posterize_release", [](benchmark::State& s) { Recompute<CToneDlg>(s, 3, IDC_SLIDER1, 5); });
  Add("tone/two_tone_release", [](benchmark::State& s) { Recompute<CToneDlg>(s, 4, IDC_SLIDER1, 100); });
  Add("color_adjust/drag_step", [](benchmark::State& s) { DragStep<CColorAdjustDlg>(s, 3); });
  Add("color_adjust/balance_release", [](benchmark::State& s) { Recompute<CColorAdjustDlg>(s, 1, IDC_SLIDER1, 40); });
  Add("color_adjust/hue_saturation_release",
      [](benchmark::State& s) { Recompute<CColorAdjustDlg>(s, 3, IDC_SLIDER1, 40); });
  Add("color_adjust/average_release", [](benchmark::State& s) { Recompute<CColorAdjustDlg>(s, 4, IDC_SLIDER1, 40); });
  Add("color_adjust/gamma_release", [](benchmark::State& s) { Recompute<CColorAdjustDlg>(s, 5, IDC_SLIDER1, 25); });
  Add("color_adjust/average_open", [](benchmark::State& s) { OpenDialog<CColorAdjustDlg>(s, 4); });
  Add("histogram/drag_step", [](benchmark::State& s) { DragStep<CHistogramDlg>(s, 0); });
  Add("histogram/release", [](benchmark::State& s) { Recompute<CHistogramDlg>(s, 0, IDC_SLIDER1, 40); });
  Add("histogram/open", [](benchmark::State& s) { OpenDialog<CHistogramDlg>(s, 0); });
  // The mosaic dialogs at their start positions (goal: 30 ms each).
  Add("circle_mosaic/release", [](benchmark::State& s) { Recompute<CCircleMosaicDlg>(s, 0, IDC_SLIDER1, 10); });
  Add("beads/release", [](benchmark::State& s) { Recompute<CBeadsDlg>(s, 0, IDC_SLIDER1, 10); });
  Add("mosaic/normal_release", [](benchmark::State& s) { Recompute<CMosaicDlg>(s, 1, IDC_SLIDER1, 10); });
  Add("mosaic/gaps_release", [](benchmark::State& s) { Recompute<CMosaicDlg>(s, 3, IDC_SLIDER1, 10); });
  Add("mosaic/brick_release", [](benchmark::State& s) { Recompute<CMosaicDlg>(s, 5, IDC_SLIDER1, 10); });
  Add("tile_mosaic/triangles_release", [](benchmark::State& s) { Recompute<CTileMosaicDlg>(s, 0, IDC_SLIDER1, 20); });
  Add("tile_mosaic/hexagons_release", [](benchmark::State& s) { Recompute<CTileMosaicDlg>(s, 2, IDC_SLIDER1, 20); });
  Add("random_shapes/triangles_release",
      [](benchmark::State& s) { Recompute<RandomShapeDialog>(s, 0, IDC_SLIDER1, 1080); });
  Add("crystal/release", [](benchmark::State& s) { Recompute<CCrystalDlg>(s, 0, IDC_SLIDER1, 10); });
  Add("weave/release", [](benchmark::State& s) { Recompute<CWeaveDlg>(s, 0, IDC_SLIDER1, 10); });
  Add("cylinder/release", [](benchmark::State& s) { Recompute<CCylinderDlg>(s, 0, IDC_SLIDER1, 100); });
  Add("cylinder/drag_step", [](benchmark::State& s) { DragStep<CCylinderDlg>(s, 0); });
  // The blur, neighbourhood, noise and enhancement dialogs at their start
  // positions (goal: 30 ms each); the dialogs without sliders repaint as
  // they stand.
  for (int mode = 1; mode <= 6; ++mode) {
    static const char* const kNames[] = {"blur/blur_release", "blur/sharpen_release", "blur/strong_release",
                                         "blur/gaussian_release", "blur/rows_release", "blur/columns_release"};
    const int start = mode <= 3 ? 1 : 5;
    Add(kNames[mode - 1], [mode, start](benchmark::State& s) { Recompute<CBlurDlg>(s, mode, IDC_SLIDER1, start); });
  }
  Add("brightness_max/release", [](benchmark::State& s) { Recompute<CMinMaxFilterDlg>(s, 0, IDC_SLIDER1, 10); });
  Add("shake_direction/paint", [](benchmark::State& s) { Recompute<CShakeDirectionDlg>(s, 0, 0, 0); });
  Add("custom_filter/paint", [](benchmark::State& s) { Recompute<CCustomFilterDlg>(s, 0, 0, 0); });
  Add("add_noise/paint", [](benchmark::State& s) { Recompute<CAddNoiseDlg>(s, 0, 0, 0); });
  for (int mode = 4; mode <= 9; ++mode) {
    static const char* const kNames[] = {"enhance/focus_release",  "enhance/flow_release",
                                         "enhance/detail_release", "enhance/skin_release",
                                         "enhance/illustration_release", "enhance/noise_removal_release"};
    static const int kStarts[] = {1, 1, 5, 1, 6, 1};
    const int start = kStarts[mode - 4];
    Add(kNames[mode - 4], [mode, start](benchmark::State& s) { Recompute<CEnhanceDlg>(s, mode, IDC_SLIDER1, start); });
  }
  // The roll dialog's whole picture scaled to fit with the effect (goal: 30 ms).
  Add("roll/horizontal_release", [](benchmark::State& s) { Recompute<CRollDlg>(s, 1, IDC_SLIDER1, 50); });
  Add("roll/vertical_release", [](benchmark::State& s) { Recompute<CRollDlg>(s, 2, IDC_SLIDER1, -50); });
  Add("roll/rotate_horizontal_release", [](benchmark::State& s) { Recompute<CRollDlg>(s, 3, IDC_SLIDER1, 60); });
  Add("roll/rotate_vertical_release", [](benchmark::State& s) { Recompute<CRollDlg>(s, 4, IDC_SLIDER1, 60); });
  Add("clean_reduce/drag_step", [](benchmark::State& s) { DragStep<CCleanReduceDlg>(s, 0); });
  // The colour filter's twenty-three modes and the single hue on the whole
  // picture in their frames, the hue gradations on their region, each at
  // its start positions (goal: 30 ms each).
  static std::vector<std::string> names;
  for (int mode = 1; mode <= 23; ++mode) {
    names.push_back("color_filter/mode" + std::to_string(mode) + "_paint");
    const int start = (mode == 2 || mode == 3 || (mode >= 19 && mode != 21)) ? 50 : 100;
    Add(names.back().c_str(),
        [mode, start](benchmark::State& s) { Recompute<CColorFilterDlg>(s, mode, IDC_SLIDER1, start); });
  }
  Add("hue_filter/release", [](benchmark::State& s) { Recompute<CHueFilterDlg>(s, 0, IDC_SLIDER1, 0); });
  for (int mode = 0; mode <= 6; ++mode) {
    names.push_back("hue_gradation/mode" + std::to_string(mode) + "_release");
    Add(names.back().c_str(), [mode](benchmark::State& s) { Recompute<CHueGradationDlg>(s, mode, IDC_SLIDER1, 0); });
  }
  Add("hue_gradation/drag_step", [](benchmark::State& s) { DragStep<CHueGradationDlg>(s, 6); });
  // The outline and sketch dialogs (goal: 50 ms each): the widest kernel,
  // and the ink modes with five smoothing passes.
  Add("outline/release", [](benchmark::State& s) { Recompute<COutlineDlg>(s, 0, IDC_SLIDER1, 5); });
  Add("outline/drag_step", [](benchmark::State& s) { DragStep<COutlineDlg>(s, 0); });
  for (int mode = 0; mode <= 9; ++mode) {
    static const char* const kNames[] = {"sketch/color_ink_release", "sketch/ink_wash_release",
                                         "sketch/black_ink_release", "sketch/trace_release",
                                         "sketch/color_pencil_release", "sketch/pencil_release",
                                         "sketch/pen_release", "sketch/pastel_release",
                                         "sketch/charcoal_release", "sketch/conte_release"};
    const int slider = mode <= 2 ? IDC_SLIDER3 : IDC_SLIDER1;
    Add(kNames[mode], [mode, slider](benchmark::State& s) { Recompute<CSketchDlg>(s, mode, slider, 5); });
  }
  // The blinds and pattern dialogs at their start positions in every mode,
  // and the button's relief on the whole picture (goal: 30 ms each).
  for (int mode = 0; mode <= 5; ++mode) {
    static const char* const kNames[] = {"blinds/horizontal_release", "blinds/vertical_release",
                                         "blinds/left_release",       "blinds/right_release",
                                         "blinds/cross_release",      "blinds/both_diagonals_release"};
    Add(kNames[mode], [mode](benchmark::State& s) { Recompute<CBlindDlg>(s, mode, IDC_SLIDER1, 30); });
  }
  Add("button/release", [](benchmark::State& s) { Recompute<CButtonEffectDlg>(s, 0, IDC_SLIDER1, 400); });
  for (int mode = 0; mode <= 6; ++mode) {
    static const char* const kNames[] = {"pattern/disc_release",           "pattern/sphere_release",
                                         "pattern/patterned_sphere_release", "pattern/raised_release",
                                         "pattern/patterned_disc_release",   "pattern/honeycomb_release",
                                         "pattern/patterned_honeycomb_release"};
    // The honeycombs' cell size is the radius slider.
    const int slider = mode >= 5 ? IDC_SLIDER2 : IDC_SLIDER1, start = mode >= 5 ? 16 : 20;
    Add(kNames[mode], [=](benchmark::State& s) { Recompute<CPatternDlg>(s, mode, slider, start); });
  }
  return true;
}();

}  // namespace

ZANTHORP_QT_BENCHMARK_MAIN();
