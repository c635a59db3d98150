// The tone dialog's modes (caption, label, range, start, preview) and the
// shake offset dialog's image-dependent sliders.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CShakeOffsetDlg.h"
#include "effects/dialogs/CToneDlg.h"
#include "effects/previews/TonePreviews.h"
#include "res/effects/ShakeOffsetTemplate.h"
#include "res/effects/ToneTemplate.h"

using namespace res::effects;

// Each case opens a fresh dialog in one mode. It checks the starting caption, label, slider range,
// position, value box and preview. It then moves and releases the slider, answers OK, and expects
// the moved position in m_nValue.
TEST_F(EffectDialogTest, ToneModesSetCaptionLabelRangeStartAndPreview) {
  OpenImage(700, 500);
  struct Case {
    int mode;
    const char* caption;
    const char* label;
    int low, high, start;
    int moved;  // a position to preview and hand back
    // The preview the dialog must show for a source region and a slider value. It is checked once
    // at the start position and once at the moved one, e.g. Posterize at 4 and then at 3.
    preview::Region (*expected)(const preview::Region&, int);
  };
  const Case cases[] = {
      {1, "コントラスト", "", -100, 100, 0, 70, &preview::Contrast},
      {2, "明るさ", "", -100, 100, 0, -45, &preview::Brightness},
      {3, "ポスタリゼーション", "階調数", 2, 10, 4, 3, &preview::Posterize},
      {4, "二階調", "閾値", 0, 255, 128, 90, &preview::TwoTone},
  };
  // A new dialog for every case, so no mode or value carries over from the case before.
  for (const Case& c : cases) {
    CToneDlg dlg;
    dlg.m_mode = c.mode;
    // The callback runs while the dialog is up, and its return value becomes the dialog's answer,
    // which is checked right after.
    const int answer = Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_TONE_LABEL), c.label);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), c.low);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.high);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.start);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.start));
      EXPECT_REGION_EQ(d.Preview(), c.expected(d.Source(), c.start)) << c.caption;
      d.SetSlider(IDC_SLIDER1, c.moved);
      // The slider is released before the box and preview are read, so both must reflect the moved
      // position.
      d.ReleaseSlider(IDC_SLIDER1);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.moved));
      EXPECT_REGION_EQ(d.Preview(), c.expected(d.Source(), c.moved)) << c.caption;
      return ui::IDOK;
    });
    EXPECT_EQ(answer, ui::IDOK);
    EXPECT_EQ(dlg.m_nValue, c.moved) << c.caption;
  }
}

// Mode 9 is none of 1 to 4, so the caption stays the template's "W" and the preview is the source
// untouched.
TEST_F(EffectDialogTest, ToneDialogWithAnUnknownModeKeepsItsTemplate) {
  OpenImage(300, 300);
  CToneDlg dlg;
  dlg.m_mode = 9;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "W");
    EXPECT_REGION_EQ(d.Preview(), d.Source());
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, ToneCancelLeavesTheValueAsTheCallerSetIt) {
  OpenImage(300, 300);
  CToneDlg dlg;
  dlg.m_mode = 4;
  dlg.m_nValue = 17;
  // The slider goes to 200 and the dialog is cancelled, so the 17 the caller set must survive.
  EXPECT_EQ(Run(dlg, [&](DialogDriver& d) {
              d.SetSlider(IDC_SLIDER1, 200);
              return ui::IDCANCEL;
            }),
            ui::IDCANCEL);
  EXPECT_EQ(dlg.m_nValue, 17);
}

// The ranges are plus or minus half each side, and the starts are a tenth, in integer division:
// 640x480 gives 320, 240, 64 and 48, and 7x19 gives 3, 9, 0 and 1.
TEST_F(EffectDialogTest, ShakeOffsetRangesFollowTheImage) {
  struct Case {
    int width, height;
    int xMax, yMax, xStart, yStart;
  };
  // A 1x1 image collapses both sliders to 0 .. 0.
  for (const Case& c : {Case{640, 480, 320, 240, 64, 48}, Case{1, 1, 0, 0, 0, 0}, Case{7, 19, 3, 9, 0, 1}}) {
    OpenImage(c.width, c.height);
    CShakeOffsetDlg dlg;
    Run(dlg, [&](DialogDriver&) {
      EXPECT_EQ(dlg.GetWindowText(), "ぶれ");
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), -c.xMax);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.xMax);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), -c.yMax);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), c.yMax);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.xStart));
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), std::to_string(c.yStart));
      // This dialog draws no picture into its preview control.
      EXPECT_EQ(dlg.PictureSurface(IDC_PREVIEW), nullptr);
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nOffsetX, c.xStart) << c.width << "x" << c.height;
    EXPECT_EQ(dlg.m_nOffsetY, c.yStart) << c.width << "x" << c.height;
  }
}

// Both offsets lie inside their ranges (-300 in -320 .. 320, -7 in -240 .. 240), and the boxes
// show the minus sign.
TEST_F(EffectDialogTest, ShakeOffsetHandsBackNegativeOffsetsAndShowsThemSigned) {
  OpenImage(640, 480);
  CShakeOffsetDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, -300);
    d.SetSlider(IDC_SLIDER2, -7);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), "-300");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "-7");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nOffsetX, -300);
  EXPECT_EQ(dlg.m_nOffsetY, -7);
}
