// The enhancement dialog's modes: caption, slider captions, ranges, starts,
// value texts, the amount it hands back, and each mode's preview.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CEnhanceDlg.h"
#include "effects/engine/EffectKernels.h"
#include "effects/previews/GaussianPreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/RankPreviews.h"
#include "res/effects/EnhanceTemplate.h"

using namespace res::effects;

namespace {

// Builds the preview each enhancement mode should show for slider values v1 and v2. Mode 5 runs
// the line kernel v2 + 1 times, so its starting strength of 1 gives two passes. Mode 9 passes 256
// - v2, so its start of 255 gives 1. Modes 7 and 8 share the median retouch. Any other mode, such
// as 2, returns the region unchanged.
preview::Region Expected(int mode, const preview::Region& r, int v1, int v2, float amount) {
  switch (mode) {
    case 4: return preview::FocusInterior(r, kernels::Focus(v1), amount);
    case 5: return preview::ConvolveRepeated(r, kernels::FlowLine(v1, kernels::RowOrder::kScreen), v2 + 1);
    case 6: return preview::Detail(r, v1, amount);
    case 7:
    case 8: return preview::RetouchMedian(r, v1, v2);
    case 9: return preview::RetouchNoiseRemoval(r, v1, 256 - v2);
  }
  return r;
}

}  // namespace

TEST_F(EffectDialogTest, EnhanceModesSetTheirSlidersTextsAndPreviews) {
  OpenImage(420, 320);
  struct Case {
    int mode;
    const char* caption;
    const char *label1, *label2;
    int low1, high1, start1, low2, high2, start2;
    const char *text1, *text2;  // value boxes at the start
    int moved1, moved2;
    const char *movedText1, *movedText2;
    const char* kept1;  // m_strValue1 after OK: the flow keeps no angle text
  };
  // The value boxes do not always show the slider position. Mode 4's effect shows ten times its
  // position as a percentage (15 is "150%"). Mode 5's angle shows 0° at 1 and 135° at 7. Modes 6
  // and 8 show first values offset from their positions.
  const Case cases[] = {
      {4, "ピント修正", "強度", "効果", 1, 5, 1, 1, 40, 1, "1", "10%", 3, 15, "3", "150%", "3"},
      {5, "流れるように", "角度", "強度", 1, 9, 1, 1, 5, 1, "0°", "1", 7, 4, "135°", "4", ""},
      {6, "精細", "強度", "効果", 5, 29, 5, 1, 10, 5, "1", "50%", 29, 10, "25", "100%", "25"},
      {7, "美肌", "強度", "効果", 1, 3, 1, 1, 255, 128, "1", "50%", 3, 1, "3", "0%", "3"},
      {8, "イラスト", "強度", "効果", 4, 13, 6, 1, 255, 128, "3", "50%", 13, 255, "10", "100%", "10"},
      {9, "ノイズ除去", "強度", "効果", 1, 3, 1, 1, 255, 255, "1", "100%", 2, 200, "2", "78%", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A fresh dialog for each case, so no slider or member state carries over from the previous
    // mode.
    CEnhanceDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_ENHANCE_CAPTION1), c.label1);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_ENHANCE_CAPTION2), c.label2);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), c.low1);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.high1);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.start1);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), c.low2);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), c.high2);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), c.start2);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), c.text1);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), c.text2);
      // Before any move, the amount is the second slider's start times 0.1. For mode 4 that is 1 ×
      // 0.1 = 0.1.
      EXPECT_FLOAT_EQ(dlg.m_fAmount, c.start2 * 0.1f);
      EXPECT_REGION_EQ(Expected(c.mode, d.Source(), c.start1, c.start2, c.start2 * 0.1f), d.Preview());
      d.SetSlider(IDC_SLIDER1, c.moved1);
      d.SetSlider(IDC_SLIDER2, c.moved2);
      // Only the release of the second slider recomputes the preview. The check below relies on it
      // seeing both moved values.
      d.ReleaseSlider(IDC_SLIDER2);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), c.movedText1);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), c.movedText2);
      EXPECT_REGION_EQ(Expected(c.mode, d.Source(), c.moved1, c.moved2, c.moved2 * 0.1f), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nValue1, c.moved1);
    EXPECT_EQ(dlg.m_nValue2, c.moved2);
    // Every mode but 5 copies the first value box into m_strValue1 on OK; mode 5 leaves it empty.
    EXPECT_EQ(dlg.m_strValue1, c.kept1);
    EXPECT_EQ(dlg.m_strValue2, c.movedText2);
  }
}

// The amount and the value texts follow a slider moved by the keyboard too,
// so the next preview and the command use what the slider shows.
TEST_F(EffectDialogTest, EnhanceAmountFollowsTheSliderHoweverItMoves) {
  OpenImage(300, 300);
  CEnhanceDlg dlg;
  dlg.m_mode = 4;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER2, 15);  // as the keyboard moves it: no release
    EXPECT_FLOAT_EQ(dlg.m_fAmount, 1.5f);
    EXPECT_EQ(dlg.m_strValue2, "150%");
    // Without a release nothing recomputes the preview. The test forces one and waits, to show
    // that it uses the amount already updated by the move.
    dlg.InvalidatePreview();
    d.Settle();
    EXPECT_REGION_EQ(preview::FocusInterior(d.Source(), kernels::Focus(1), 1.5f), d.Preview());
    return ui::IDOK;
  });
  EXPECT_FLOAT_EQ(dlg.m_fAmount, 1.5f);
}

TEST_F(EffectDialogTest, EnhanceWithAnUnknownModeKeepsItsTemplateAndShowsTheRegion) {
  OpenImage(200, 150);
  CEnhanceDlg dlg;
  // Mode 2 is outside the handled modes: the caption stays the template's and the preview equals
  // the source.
  dlg.m_mode = 2;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "アンシャープマスク");
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    return ui::IDCANCEL;
  });
}
