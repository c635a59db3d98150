// The outline and sketch dialogs on the real widgets: starting values, the
// strength range that follows the sensitivity slider's release, the sketch
// dialog's ten modes, and the previews of the live controls.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include <vector>

#include "effects/dialogs/CMetalDlg.h"
#include "effects/edges/COutlineDlg.h"
#include "effects/edges/CSketchDlg.h"
#include "effects/edges/kernels/EdgeKernels.h"
#include "effects/edges/kernels/EdgePreviews.h"
#include "res/effects/SketchTemplate.h"

using namespace res::effects;

namespace {

// A control counts as shown only when it exists and is not hidden, so a missing id reads as hidden
// instead of being dereferenced.
bool Shown(CDialog& dlg, int id) { return dlg.GetDlgItem(id) && !dlg.GetDlgItem(id)->isHidden(); }

// The ink modes' metal tone step as the sketch dialog runs it.
constexpr preview::MetalTone kDialogMetal = &CMetalDlg::PreviewMetal;

}  // namespace

// The first run accepts the untouched dialog. The strength maximum of 3 equals the starting
// sensitivity, and the first direction button maps to kUpperLeft.
TEST_F(EffectDialogTest, OutlineDialogStartsAtItsDefaultsAndPreviewsTheCheckedDirection) {
  OpenImage(640, 480);
  COutlineDlg untouched;
  Run(untouched, [&](DialogDriver& d) {
    EXPECT_EQ(untouched.GetWindowText(), "輪郭を描く");
    EXPECT_EQ(untouched.GetTrackbarMin(IDC_EDGE_SENSITIVITY), 1);
    EXPECT_EQ(untouched.GetTrackbarMax(IDC_EDGE_SENSITIVITY), 5);
    EXPECT_EQ(untouched.GetTrackbarMin(IDC_EDGE_STRENGTH), 1);
    EXPECT_EQ(untouched.GetTrackbarMax(IDC_EDGE_STRENGTH), 3);
    EXPECT_EQ(untouched.GetDlgItemText(IDC_EDGE_SENSITIVITY_VALUE), "3");
    EXPECT_EQ(untouched.GetDlgItemText(IDC_OUTLINE_STRENGTH_VALUE), "2");
    EXPECT_TRUE(untouched.IsDlgButtonChecked(kEdgeDirectionIds[0]));
    EXPECT_FALSE(Shown(untouched, kEdgeDirectionIds[kernels::kCentre]));
    // The preview must be the outline of the source region at the defaults: upper left,
    // sensitivity 3, strength 2.
    EXPECT_REGION_EQ(preview::OutlinePreview(d.Source(), kernels::kUpperLeft, 3, 2), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(untouched.m_nDirection, kernels::kUpperLeft);
  EXPECT_EQ(untouched.m_nSensitivity, 3);
  EXPECT_EQ(untouched.m_nStrength, 2);

  COutlineDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    // The expected previews below are built from d.Source() as read after this drag.
    d.Drag(d.InThumbnail(10, 90), d.InThumbnail(60, 70));
    dlg.ClickDlgButton(kEdgeDirectionIds[kernels::kRight]);
    // Waits for the preview to be recomputed before it is compared.
    d.Settle();
    EXPECT_REGION_EQ(preview::OutlinePreview(d.Source(), kernels::kRight, 3, 2), d.Preview());
    // The hidden centre, were it checked, has no kernel: the plain region.
    dlg.CheckDlgButton(kEdgeDirectionIds[kernels::kRight], 0);
    // The buttons are set directly rather than clicked, so the preview is invalidated by hand
    // before settling.
    dlg.CheckDlgButton(kEdgeDirectionIds[kernels::kCentre], 1);
    dlg.InvalidatePreview();
    d.Settle();
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    // The last click decides the direction handed back.
    dlg.ClickDlgButton(kEdgeDirectionIds[kernels::kLowerLeft]);
    d.Settle();
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nDirection, kernels::kLowerLeft);
}

// The strength range becomes 1 .. the sensitivity when the sensitivity
// slider is let go, not when the keyboard moves it; a sensitivity lowered
// below the strength with the keyboard previews no outline and reaches the
// caller as it stands.
TEST_F(EffectDialogTest, OutlineStrengthFollowsTheSensitivitysRelease) {
  // The sensitivity moves to 5 by keyboard, so the strength maximum stays 3. Only the release
  // widens it to 5, which then allows strength 4.
  OpenImage(400, 300);
  COutlineDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_EDGE_SENSITIVITY, 5);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDGE_SENSITIVITY_VALUE), "5");
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_EDGE_STRENGTH), 3);
    d.ReleaseSlider(IDC_EDGE_SENSITIVITY);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_EDGE_STRENGTH), 5);
    d.SetSlider(IDC_EDGE_STRENGTH, 4);
    d.ReleaseSlider(IDC_EDGE_STRENGTH);
    EXPECT_REGION_EQ(preview::OutlinePreview(d.Source(), kernels::kUpperLeft, 5, 4), d.Preview());

    // Lowering the sensitivity to 2 without a release leaves the strength at 4 and its maximum at
    // 5. Strength 4 above level 2 has no kernel, so the preview after the direction click is the
    // plain source.
    d.SetSlider(IDC_EDGE_SENSITIVITY, 2);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_EDGE_STRENGTH), 5);
    dlg.ClickDlgButton(kEdgeDirectionIds[kernels::kDown]);
    d.Settle();
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nSensitivity, 2);
  EXPECT_EQ(dlg.m_nStrength, 4);

  // Releasing at sensitivity 1 narrows the strength range to 1 .. 1. The strength is pulled down
  // to 1 in the slider, the box and the returned value.
  COutlineDlg lowered;
  Run(lowered, [&](DialogDriver& d) {
    d.SetSlider(IDC_EDGE_SENSITIVITY, 1);
    d.ReleaseSlider(IDC_EDGE_SENSITIVITY);
    EXPECT_EQ(lowered.GetTrackbarMax(IDC_EDGE_STRENGTH), 1);
    EXPECT_EQ(lowered.GetTrackbarPos(IDC_EDGE_STRENGTH), 1);
    EXPECT_EQ(lowered.GetDlgItemText(IDC_OUTLINE_STRENGTH_VALUE), "1");
    return ui::IDOK;
  });
  EXPECT_EQ(lowered.m_nStrength, 1);
}

TEST_F(EffectDialogTest, SketchModesSetTheirSlidersAndPreviewTheirPipelines) {
  OpenImage(700, 500);
  struct Row {
    // A null label means the row's slider, value box and label must all be hidden, and the row's
    // start of 0 is what the caller receives.
    const char* label;  // nullptr: hidden
    int low, high, start;
    const char* box;
  };
  struct Mode {
    int mode;
    const char* caption;
    Row blur, brightness, sharpness;
  };
  const Row hidden{nullptr, 0, 0, 0, nullptr};
  // The ink brightness box shows the position less 10, so a start of 30 reads "20".
  const Row haze{"曖昧さ", 0, 5, 2, "2"}, ink{"明るさ", 10, 70, 30, "20"};
  const Row pressure{"筆圧", 1, 5, 5, "5"}, roughness{"粗さ", 1, 15, 5, "5"};
  const Row density200{"濃度", 0, 254, 200, "200"}, density250{"濃度", 0, 254, 250, "250"};
  const Mode modes[] = {
      {0, "カラーインク", haze, ink, {"くっきり", 0, 100, 50, "50"}},
      {1, "水墨画", haze, ink, {"くっきり", 0, 100, 50, "50"}},
      {2, "黒インク", haze, ink, {"くっきり", 1, 254, 128, "128"}},
      {3, "トレース", hidden, hidden, hidden},
      {4, "色鉛筆", pressure, density200, hidden},
      {5, "鉛筆", pressure, density200, hidden},
      {6, "ペン", pressure, density250, hidden},
      {7, "パステル画", roughness, density200, hidden},
      {8, "木炭画", roughness, density200, hidden},
      {9, "コンテ画", roughness, density250, hidden},
  };
  struct Slider {
    int slider, value, label;
  };
  // Control ids in the same order as the rows: blur, brightness, sharpness.
  const Slider sliders[3] = {{IDC_SKETCH_BLUR, IDC_SKETCH_BLUR_VALUE, IDC_SKETCH_BLUR_LABEL},
                             {IDC_SKETCH_BRIGHTNESS, IDC_SKETCH_BRIGHTNESS_VALUE, IDC_SKETCH_BRIGHTNESS_LABEL},
                             {IDC_SKETCH_SHARPNESS, IDC_SKETCH_SHARPNESS_VALUE, IDC_SKETCH_SHARPNESS_LABEL}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.caption);
    const Row rows[3] = {m.blur, m.brightness, m.sharpness};
    CSketchDlg dlg;
    dlg.m_mode = m.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), m.caption);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SKETCH_SENSITIVITY_LABEL), "輪郭検出の感度");
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SKETCH_STRENGTH_LABEL), "輪郭検出の強度");
      // Every mode starts its edge controls alike: sensitivity 3, strength maximum 3 and value 2,
      // and the first direction checked.
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_EDGE_SENSITIVITY), 3);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_EDGE_STRENGTH), 3);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SKETCH_STRENGTH_VALUE), "2");
      EXPECT_TRUE(dlg.IsDlgButtonChecked(kEdgeDirectionIds[0]));
      for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        const Slider& s = sliders[i];
        for (int id : {s.slider, s.value, s.label}) EXPECT_EQ(Shown(dlg, id), r.label != nullptr) << id;
        if (!r.label) continue;
        EXPECT_EQ(dlg.GetDlgItemText(s.label), r.label);
        EXPECT_EQ(dlg.GetTrackbarMin(s.slider), r.low);
        EXPECT_EQ(dlg.GetTrackbarMax(s.slider), r.high);
        EXPECT_EQ(dlg.GetTrackbarPos(s.slider), r.start);
        EXPECT_EQ(dlg.GetDlgItemText(s.value), r.box);
      }
      // Mode, direction 0, sensitivity 3, strength 2, then the three slider starts, where hidden
      // rows give 0.
      const preview::SketchControls controls{m.mode, 0, 3, 2, m.blur.start, m.brightness.start, m.sharpness.start};
      EXPECT_REGION_EQ(preview::SketchPreview(d.Source(), controls, kDialogMetal), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nDirection, 0);
    EXPECT_EQ(dlg.m_nSensitivity, 3);
    EXPECT_EQ(dlg.m_nStrength, 2);
    // The untouched dialog hands back each slider's start, and 0 for the hidden ones.
    EXPECT_EQ(dlg.m_nBlur, m.blur.start);  // 0 where hidden
    EXPECT_EQ(dlg.m_nBrightness, m.brightness.start);
    EXPECT_EQ(dlg.m_nSharpness, m.sharpness.start);
  }
}

// The ink modes' 明るさ box shows the position less 10, the others the
// position; a keyboard change only writes the box, a release or a direction
// click recomputes the preview from the controls.
TEST_F(EffectDialogTest, SketchValueBoxesAndRecomputes) {
  OpenImage(500, 400);
  CSketchDlg ink;
  ink.m_mode = 1;
  // Positions 10 and 70 show "0" and "60", but m_nBrightness keeps the raw position 70.
  Run(ink, [&](DialogDriver& d) {
    d.SetSlider(IDC_SKETCH_BRIGHTNESS, 10);
    EXPECT_EQ(ink.GetDlgItemText(IDC_SKETCH_BRIGHTNESS_VALUE), "0");
    d.SetSlider(IDC_SKETCH_BRIGHTNESS, 70);
    EXPECT_EQ(ink.GetDlgItemText(IDC_SKETCH_BRIGHTNESS_VALUE), "60");
    return ui::IDOK;
  });
  EXPECT_EQ(ink.m_nBrightness, 70);

  CSketchDlg pen;
  pen.m_mode = 6;
  Run(pen, [&](DialogDriver& d) {
    const preview::Region before = d.Preview();
    // A keyboard move rewrites the blur box but leaves the preview as it was until the release.
    d.SetSlider(IDC_SKETCH_BLUR, 2);
    EXPECT_EQ(pen.GetDlgItemText(IDC_SKETCH_BLUR_VALUE), "2");
    EXPECT_REGION_EQ(before, d.Preview());
    d.ReleaseSlider(IDC_SKETCH_BLUR);
    EXPECT_REGION_EQ(preview::SketchPreview(d.Source(), {6, 0, 3, 2, 2, 250}, kDialogMetal), d.Preview());
    d.SetSlider(IDC_EDGE_SENSITIVITY, 5);
    d.ReleaseSlider(IDC_EDGE_SENSITIVITY);
    EXPECT_EQ(pen.GetTrackbarMax(IDC_EDGE_STRENGTH), 5);
    // The strength is moved by keyboard and never released. The direction click still recomputes
    // the preview from the live strength of 5.
    d.SetSlider(IDC_EDGE_STRENGTH, 5);
    pen.ClickDlgButton(kEdgeDirectionIds[kernels::kUpperRight]);
    d.Settle();
    EXPECT_REGION_EQ(preview::SketchPreview(d.Source(), {6, kernels::kUpperRight, 5, 5, 2, 250}, kDialogMetal),
                     d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(pen.Settings().direction, kernels::kUpperRight);
  EXPECT_EQ(pen.Settings().strength, 5);
  EXPECT_EQ(pen.Settings().blur, 2);
  // The value 250 is mode 6's density start, which was never moved. Sharpness is hidden in this
  // mode and comes back as 0.
  EXPECT_EQ(pen.Settings().brightness, 250);
  EXPECT_EQ(pen.Settings().sharpness, 0);
}
