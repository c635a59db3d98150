// The blur, brightness maximum and minimum, shake direction, custom filter
// and add-noise dialogs: their modes, controls and values handed back, and
// their previews against the preview routines on the dialog's own region.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CAddNoiseDlg.h"
#include "effects/dialogs/CBlurDlg.h"
#include "effects/dialogs/CCustomFilterDlg.h"
#include "effects/dialogs/CMinMaxFilterDlg.h"
#include "effects/dialogs/CShakeDirectionDlg.h"
#include "effects/engine/EffectKernels.h"
#include "effects/previews/GaussianPreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/NoiseDotsPreview.h"
#include "effects/previews/RankPreviews.h"
#include "res/effects/AddNoiseTemplate.h"
#include "res/effects/CustomFilterTemplate.h"
#include "res/effects/MinMaxFilterTemplate.h"
#include "res/effects/ShakeDirectionTemplate.h"

using namespace res::effects;
using kernels::RowOrder;

// Each case opens the dialog in one mode and checks its caption, the slider's range, start
// position and value box, and the preview at the start. It then moves the slider and checks the
// preview again, and after OK it checks the strength handed back.
TEST_F(EffectDialogTest, BlurModesSetCaptionRangeStartAndPreview) {
  OpenImage(400, 300);
  ui::WriteProfileInt("bokashi", "gauss_ar", 40);  // beyond the range: the slider holds it at 30
  struct Case {
    int mode;
    const char* caption;
    int low, high, start, moved;
    // Maps the source region and a strength to the preview the mode should show. Mode 7 expects
    // the region unchanged, and mode 3 applies the strongest pyramid kernel s + 1 times, so a
    // strength of 2 means three passes.
    std::function<preview::Region(const preview::Region&, int)> expected;
  };
  const Case cases[] = {
      {1, "ぼかし", 1, 5, 1, 4, [](const preview::Region& r, int s) { return preview::ConvolveInterior(r, kernels::BlurPyramid(s)); }},
      {2, "シャープ", 1, 5, 1, 5, [](const preview::Region& r, int s) { return preview::ConvolveInterior(r, kernels::Sharpen(s)); }},
      {3, "ぼかし強", 1, 5, 1, 2,
       [](const preview::Region& r, int s) { return preview::ConvolveRepeated(r, kernels::BlurPyramid(5), s + 1); }},
      {4, "ぼかし", 3, 30, 30, 3, [](const preview::Region& r, int s) { return preview::Gaussian(r, s, preview::GaussianAxes::kBoth); }},
      {5, "水平ぼかし", 3, 30, 30, 7, [](const preview::Region& r, int s) { return preview::Gaussian(r, s, preview::GaussianAxes::kRows); }},
      {6, "垂直ぼかし", 3, 30, 30, 9,
       [](const preview::Region& r, int s) { return preview::Gaussian(r, s, preview::GaussianAxes::kColumns); }},
      {7, "ぼかし", 1, 5, 1, 3, [](const preview::Region& r, int) { return r; }},
  };
  for (const Case& c : cases) {
    // Tags any failure inside the loop with the mode, since all cases share the same expectations.
    SCOPED_TRACE(c.mode);
    CBlurDlg dlg;
    dlg.m_mode = c.mode;
    // The value the callback returns is the button that closes the dialog; IDOK is what lets the
    // strength be checked after Run returns.
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), c.low);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.high);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.start);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.start));
      EXPECT_REGION_EQ(c.expected(d.Source(), c.start), d.Preview());
      // Both the move and the release are sent before the preview is compared, so the check sees
      // the state after the drag ends.
      d.SetSlider(IDC_SLIDER1, c.moved);
      d.ReleaseSlider(IDC_SLIDER1);
      EXPECT_REGION_EQ(c.expected(d.Source(), c.moved), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nStrength, c.moved);
  }
  // The gaussians start at 5 until a value is stored.
  profile.values.clear();
  CBlurDlg dlg;
  dlg.m_mode = 5;
  Run(dlg, [&](DialogDriver&) {
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 5);
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, MinMaxFilterPreviewsTheCheckedShape) {
  OpenImage(500, 400);
  // Modes 0 and 1 have their own captions, and mode 2 shows the template's default caption; the
  // last argument of the expected preview is true only for mode 0.
  for (int mode : {0, 1, 2}) {
    CMinMaxFilterDlg dlg;
    dlg.m_mode = mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), mode == 0 ? "明るさの最大値" : mode == 1 ? "明るさの最小値" : "ﾀﾞｲｱﾛｸﾞ");
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 1);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 20);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 10);
      EXPECT_TRUE(dlg.IsDlgButtonChecked(kMinMaxShapeIds[0]));
      // The dialog starts at radius 10 with the first shape checked, which is shape index 0 in the
      // expected preview.
      EXPECT_REGION_EQ(preview::BrightnessExtremes(d.Source(), 10, 0, mode == 0), d.Preview());
      // Both the new shape and the new radius must reach the preview and also the values handed
      // back on OK.
      dlg.ClickDlgButton(kMinMaxShapeIds[6]);
      d.SetSlider(IDC_SLIDER1, 3);
      d.ReleaseSlider(IDC_SLIDER1);
      EXPECT_REGION_EQ(preview::BrightnessExtremes(d.Source(), 3, 6, mode == 0), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nRadius, 3);
    EXPECT_EQ(dlg.m_nShape, 6);
  }
}

// The diagonal preview shows the command's kernel; a click moves the
// region, a drag does not, and a click outside the thumbnail does nothing.
TEST_F(EffectDialogTest, ShakeDirectionPreviewsTheCommandsKernelAndMovesByClicks) {
  OpenImage(600, 450);
  CShakeDirectionDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_TRUE(dlg.IsDlgButtonChecked(kShakeDirectionIds[0]));
    // Direction 0 is compared against the kernel built in screen row order.
    EXPECT_REGION_EQ(preview::ConvolveInterior(d.Source(), kernels::Shake(0, RowOrder::kScreen)), d.Preview());
    dlg.ClickDlgButton(kShakeDirectionIds[3]);
    d.Settle();
    const preview::Region shown = d.Preview();
    // After direction 3 is picked, the preview must match the stored-order kernel with its rows
    // flipped.
    EXPECT_REGION_EQ(preview::ConvolveInterior(d.Source(), kernels::FlipRows(kernels::Shake(3, RowOrder::kStored))),
                     shown);
    // After the preview is computed, the progress bar stands at the source region's row count.
    EXPECT_EQ(dlg.GetProgressPos(IDC_PROGRESS), d.Source().height);

    // A press followed by moves inside the thumbnail must neither shift the region nor capture the
    // mouse.
    d.Press(d.InThumbnail(5, 100));
    d.Move(d.InThumbnail(60, 20));
    d.Settle();
    EXPECT_EQ(dlg.m_nPreviewX, 0);  // the press and the moves are not taken
    EXPECT_FALSE(dlg.HasCapture());
    const preview::Block before = dlg.PreviewBlock();
    // A release just right of the thumbnail must leave the preview block exactly as it was.
    d.Release(CPoint(d.Thumbnail().right + 5, d.Thumbnail().top + 5));
    d.Settle();
    EXPECT_EQ(dlg.PreviewBlock(), before);
    // Only a release inside the thumbnail moves the region, so the x offset grows past 0.
    d.Release(d.InThumbnail(40, 20));
    d.Settle();
    EXPECT_GT(dlg.m_nPreviewX, 0);
    // After the move, direction 3 is compared against the screen-order kernel directly.
    EXPECT_REGION_EQ(preview::ConvolveInterior(d.Source(), kernels::Shake(3, RowOrder::kScreen)), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nDirection, 3);
}

TEST_F(EffectDialogTest, CustomFilterPreviewsTheTypedGrid) {
  OpenImage(500, 400);
  CCustomFilterDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.ThumbnailId(), IDC_CUSTOM_THUMBNAIL);
    EXPECT_EQ(dlg.PreviewId(), IDC_CUSTOM_PREVIEW);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_PREVIEW_CHECK));
    EXPECT_EQ(dlg.GetDlgItemText(kCustomCellIds[60]), "1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CUSTOM_WEIGHT), "1");
    // The grid holds 121 weights, and index 60 is the middle one, so this grid with weight 1 is
    // the starting filter.
    int identity[121] = {};
    identity[60] = 1;
    EXPECT_REGION_EQ(preview::CustomFilter(d.Source(), identity, 1), d.Preview());

    // The region follows a drag in the grid's own thumbnail frame.
    d.Drag(d.InThumbnail(2, 100), d.InThumbnail(50, 40));
    EXPECT_GT(dlg.m_nPreviewX, 0);

    // Typing recomputes at once; text without a number reads 0, big numbers saturate.
    dlg.SetDlgItemText(kCustomCellIds[5], "2");
    dlg.SetDlgItemText(kCustomCellIds[60], "junk");
    dlg.SetDlgItemText(kCustomCellIds[61], "99999");
    dlg.SetDlgItemText(IDC_CUSTOM_WEIGHT, " 70000");
    d.Settle();
    // "junk" in the middle cell reads as 0, so index 60 stays 0 here. 99999 is held at 32767,
    // while the weight " 70000" with its leading space is read as 70000 and not held.
    int cells[121] = {};
    cells[5] = 2;
    cells[61] = 32767;
    EXPECT_REGION_EQ(preview::CustomFilter(d.Source(), cells, 70000), d.Preview());
    // No readable weight, or 0: the region as it is.
    for (const char* weight : {"0", "", "x1"}) {
      dlg.SetDlgItemText(IDC_CUSTOM_WEIGHT, weight);
      d.Settle();
      EXPECT_REGION_EQ(d.Source(), d.Preview()) << weight;
    }
    dlg.SetDlgItemText(IDC_CUSTOM_WEIGHT, "3");
    // Unchecking the preview box shows the source. The second click checks it again, and reset
    // brings back the middle-cell grid with weight 1 even though the weight had been typed as 3.
    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    d.Settle();
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    dlg.ClickDlgButton(IDC_CUSTOM_RESET);
    d.Settle();
    EXPECT_REGION_EQ(preview::CustomFilter(d.Source(), identity, 1), d.Preview());
    // This dialog keeps its progress bar hidden, unlike the shake dialog.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PROGRESS)->isVisible());
    // -255 and 3200 are the ends of the ranges refused in the next test, so OK takes them.
    dlg.SetDlgItemText(kCustomCellIds[120], "-255");
    dlg.SetDlgItemText(IDC_CUSTOM_WEIGHT, "3200");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nWeight, 3200);
  // The middle cell reads 1 because the reset came after "junk" was typed.
  EXPECT_EQ(dlg.m_nKernel[60], 1);
  EXPECT_EQ(dlg.m_nKernel[120], -255);
}

// OK refuses what is not a whole number or out of range, and the dialog stays.
TEST_F(EffectDialogTest, CustomFilterAndAddNoiseRefuseBadEntriesOnOk) {
  OpenImage(300, 200);
  struct Case {
    int templateId;
    int control;
    const char* text;
    std::string message;
    int otherControl = 0;  // a second entry, or 0
    const char* otherText = "";
  };
  const Case cases[] = {
      {IDD_CUSTOM_FILTER, kCustomCellIds[3], "abc", kParseIntMessage},
      {IDD_CUSTOM_FILTER, kCustomCellIds[3], "256", RangeIntMessage(-255, 255)},
      {IDD_CUSTOM_FILTER, IDC_CUSTOM_WEIGHT, "0", RangeIntMessage(1, 3200)},
      // Every cell is read as a number before any range is checked.
      {IDD_CUSTOM_FILTER, kCustomCellIds[1], "-300", kParseIntMessage, kCustomCellIds[100], "x"},
      {IDD_ADD_NOISE, IDC_NOISE_SIZE, "0", RangeIntMessage(1, 10)},
      {IDD_ADD_NOISE, IDC_NOISE_COARSENESS, "5", RangeIntMessage(10, 10000)},
  };
  for (const Case& c : cases) {
    // Messages are cleared for each case, so the size check counts only the messages this case
    // raised.
    host.messages.clear();
    // Both dialogs are driven through the common base type, so one responder serves both
    // templates.
    std::unique_ptr<CEffectPreviewDlg> dlg;
    if (c.templateId == IDD_CUSTOM_FILTER) dlg = std::make_unique<CCustomFilterDlg>();
    else dlg = std::make_unique<CAddNoiseDlg>();
    int asked = 0;
    // The first dialog request types the bad entry and presses OK, and any later request cancels.
    // asked == 2 shows the refusal kept the dialog up for a second request, and the cancel makes
    // DoModal return IDCANCEL.
    ui::ScopedResponder responder([&](ui::ModalRequest& q) {
      if (q.kind != ui::ModalKind::Dialog) return ui::IDCANCEL;
      if (asked++ > 0) return ui::IDCANCEL;
      q.dialog->SetDlgItemText(c.control, c.text);
      if (c.otherControl) q.dialog->SetDlgItemText(c.otherControl, c.otherText);
      return ui::IDOK;
    });
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL) << c.text;
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(host.messages.size(), 1u) << c.text;
    EXPECT_EQ(host.messages[0].text, c.message);
  }
}

TEST_F(EffectDialogTest, AddNoisePreviewsDotsAsTheSpinsStand) {
  OpenImage(500, 400);
  ui::WriteProfileInt("color", "Noise", 0x0000FF);  // red
  CAddNoiseDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetDlgItemText(IDC_NOISE_SIZE), "1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_NOISE_COARSENESS), "100");
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_RADIO1));
    EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_RADIO2));
    // The stored 0x0000FF appears as pure red in the swatch, and the same bytes come back as
    // m_rgbNoise after OK.
    EXPECT_EQ(dlg.PictureSurface(IDC_NOISE_SWATCH)->GetPixel(5, 5), RGB(255, 0, 0));
    preview::Region grid = d.Source();
    // The expected dots use red, size 1 and coarseness 100. The last argument follows the radio
    // buttons: false while the first one is checked, true after the second is clicked.
    preview::PaintNoiseDots(grid, 255, 0, 0, 1, 100, false);
    EXPECT_REGION_EQ(grid, d.Preview());

    // Typing alone changes nothing; the update button recomputes. A value
    // outside a spin's range is read at the range's end, so 0 cannot stall
    // the preview.
    dlg.SetDlgItemText(IDC_NOISE_SIZE, "3");
    // Coarseness 0 is read as 10, the low end of the 10 to 10000 range that OK enforces.
    dlg.SetDlgItemText(IDC_NOISE_COARSENESS, "0");
    dlg.ClickDlgButton(IDC_RADIO2);
    d.Settle();
    preview::Region random = d.Source();
    preview::PaintNoiseDots(random, 255, 0, 0, 3, 10, true);
    EXPECT_REGION_EQ(random, d.Preview());
    dlg.SetDlgItemText(IDC_NOISE_COARSENESS, "25");
    // Typing moves the spin at once: 25 is taken as it is, and 123456 is held at 10000.
    EXPECT_EQ(dlg.GetSpinPos(IDC_NOISE_COARSENESS_SPIN), 25);
    dlg.SetDlgItemText(IDC_NOISE_COARSENESS, "123456");
    EXPECT_EQ(dlg.GetSpinPos(IDC_NOISE_COARSENESS_SPIN), 10000);
    // The 40 typed last is what OK hands back, even though no preview was computed for it.
    dlg.SetDlgItemText(IDC_NOISE_COARSENESS, "40");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nSize, 3);
  EXPECT_EQ(dlg.m_nCoarseness, 40);
  EXPECT_EQ(dlg.m_nDistribution, 1);
  EXPECT_EQ(dlg.m_rgbNoise[0], 255);
  EXPECT_EQ(dlg.m_rgbNoise[1], 0);
  EXPECT_EQ(dlg.m_rgbNoise[2], 0);
}

// A colour chosen in the chooser is stored at once, even when the dialog is
// then cancelled, and the chooser starts from the stored colour.
TEST_F(EffectDialogTest, AddNoiseColourIsStoredWhenChosen) {
  OpenImage(200, 200);
  CAddNoiseDlg dlg;
  COLORREF preset = 0;
  int asked = 0;
  // Colour requests record the colour the chooser starts from and answer 0x123456. The first
  // dialog request clicks the colour button and then cancels, and any later request cancels too.
  ui::ScopedResponder responder([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Colour) {
      preset = q.colour;
      q.colour = 0x123456;
      return ui::IDOK;
    }
    if (asked++ > 0) return ui::IDCANCEL;
    q.dialog->ClickDlgButton(IDC_NOISE_COLOR);
    return ui::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  // The chooser starts from 0xFFFFFF in this test.
  EXPECT_EQ(preset, 0xFFFFFFu);
  EXPECT_EQ(ui::GetProfileInt("color", "Noise", 0), 0x123456);
  // The chosen 0x123456 splits into red 0x56 (the low byte) and blue 0x12 (the third byte).
  EXPECT_EQ(dlg.m_rgbNoise[0], 0x56);
  EXPECT_EQ(dlg.m_rgbNoise[2], 0x12);
}
