// The colour filter dialog's twenty-three modes (caption, shown controls,
// slider range and start, label, base, colours from their profile keys, the
// preview on the scaled picture), its colour buttons and the prints'
// notice; the single-hue filter dialog; the hue gradation dialog's modes.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include <QImage>

#include <memory>
#include <set>
#include <tuple>

#include "effects/dialogs/CColorFilterDlg.h"
#include "effects/dialogs/CHueFilterDlg.h"
#include "effects/dialogs/CHueGradationDlg.h"
#include "effects/previews/ColorFilterPreviews.h"
#include "effects/previews/HuePreviews.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/Profile.h"
#include "res/effects/ColorFilterTemplate.h"
#include "res/effects/HueGradationTemplate.h"

using namespace res::effects;

namespace {

// What the whole-picture frame shows.
preview::Region Frame(DialogDriver& d) {
  const CRect r = d.Dialog().GetControlRect(IDC_THUMBNAIL);
  return d.Pixels(IDC_THUMBNAIL, r.Width(), r.Height());
}

preview::Region Expected(CEffectPreviewDlg& dlg, const preview::ColourFilterSettings& s) {
  const CRect r = dlg.GetControlRect(IDC_THUMBNAIL);
  return preview::ColourFilter(ScaledPicture(*g_pDoc->m_pImage, r.Width(), r.Height()), s);
}

const int kOptional[] = {IDC_FIRST_COLOUR_GROUP, IDC_FIRST_COLOUR_SWATCH, IDC_FIRST_COLOUR_BUTTON,
                         IDC_BASE_GROUP,         IDC_WHITE_BASE,          IDC_BLACK_BASE,
                         IDC_SLIDER1,            IDC_VALUE1,              IDC_BIAS_LABEL};

}  // namespace

TEST_F(EffectDialogTest, ColourFilterModesShowTheirControlsRangesColoursAndPreview) {
  OpenImage(300, 170);
  // Distinct stored colours, so each mode shows which keys it reads.
  ui::WriteProfileInt("color", "ColorFilter1", 0x10E0F0);
  ui::WriteProfileInt("color", "ColorFilter2", 0x402000);
  ui::WriteProfileInt("color", "ColorGra1", 0x00C0FF);
  ui::WriteProfileInt("color", "ColorGra2", 0x803010);
  enum Shown { Colours, All, Fade };
  struct Case {
    int mode;
    const char* caption;
    Shown shown;
    int low, high, start;
  };
  const Case cases[] = {
      {1, "カラーフィルタ（２色指定）", Colours, 0, 0, 0},
      {2, "グラデーション（左から右へ）", All, 0, 100, 50},
      {3, "グラデーション（上から下へ）", All, 0, 100, 50},
      {4, "グラデーション（中心から円周へ）", All, 50, 150, 100},
      {5, "グラデーション（右下中心の円）", All, 50, 150, 100},
      {6, "グラデーション（左下中心の円）", All, 50, 150, 100},
      {7, "グラデーション（中心から左右へ）", All, 50, 150, 100},
      {8, "グラデーション（中心から上下へ）", All, 50, 150, 100},
      {9, "グラデーション（右上中心の円）", All, 50, 150, 100},
      {10, "グラデーション（左上中心の円）", All, 50, 150, 100},
      {11, "グラデーション（右下から上と左へ）", All, 50, 150, 100},
      {12, "グラデーション（右上から下と左へ）", All, 50, 150, 100},
      {13, "グラデーション（左下から上と右へ）", All, 50, 150, 100},
      {14, "グラデーション（左上から下と右へ）", All, 50, 150, 100},
      {15, "グラデーション（中心から上下左右へ）", All, 50, 150, 100},
      {16, "２色の印刷物（組織的）", Colours, 0, 0, 0},
      {17, "２色の印刷物（誤差拡散）", Colours, 0, 0, 0},
      {18, "２色の印刷物（３値化）", Colours, 0, 0, 0},
      {19, "フェードアウト（右へ）", Fade, 0, 100, 50},
      {20, "フェードアウト（下へ）", Fade, 0, 100, 50},
      {21, "フェードアウト（円周へ）", Fade, 50, 150, 100},
      {22, "フェードアウト（左へ）", Fade, 0, 100, 50},
      {23, "フェードアウト（上へ）", Fade, 0, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CColorFilterDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      std::set<int> hidden;
      if (c.shown == Colours) hidden = {IDC_BASE_GROUP, IDC_WHITE_BASE, IDC_BLACK_BASE, IDC_SLIDER1, IDC_VALUE1, IDC_BIAS_LABEL};
      if (c.shown == Fade)
        hidden = {IDC_FIRST_COLOUR_GROUP, IDC_FIRST_COLOUR_SWATCH, IDC_FIRST_COLOUR_BUTTON,
                  IDC_BASE_GROUP,         IDC_WHITE_BASE,          IDC_BLACK_BASE};
      for (int id : kOptional) EXPECT_EQ(dlg.GetDlgItem(id)->isVisible(), !hidden.count(id)) << id;
      for (int id : {IDC_SECOND_COLOUR_SWATCH, IDC_SECOND_COLOUR_BUTTON, IDC_THUMBNAIL})
        EXPECT_TRUE(dlg.GetDlgItem(id)->isVisible()) << id;
      if (c.shown != Colours) {
        EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), c.low);
        EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.high);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.start);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.start));
        EXPECT_DOUBLE_EQ(dlg.m_dBias, c.start * 0.01);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BIAS_LABEL), c.shown == Fade ? "ぼかし位置" : "色の片寄り");
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_WHITE_BASE));
      }
      EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_BLACK_BASE));
      const bool filter = c.mode == 1;
      EXPECT_EQ(dlg.m_crColor1, filter ? 0x10E0F0u : 0x00C0FFu);
      EXPECT_EQ(dlg.m_crColor2, filter ? 0x402000u : 0x803010u);
      EXPECT_EQ(dlg.m_rgb2.red, filter ? 0x00 : 0x10);
      EXPECT_EQ(dlg.m_rgb2.blue, filter ? 0x40 : 0x80);
      // The swatches show the colours inside their black outline.
      const Surface* swatch = dlg.PictureSurface(IDC_SECOND_COLOUR_SWATCH);
      EXPECT_EQ(swatch->GetPixel(0, 0), RGB(0, 0, 0));
      EXPECT_EQ(swatch->GetPixel(1, 1), dlg.m_crColor2);
      EXPECT_EQ(swatch->GetPixel(swatch->Width() - 2, swatch->Height() - 2), dlg.m_crColor2);
      EXPECT_REGION_EQ(Expected(dlg, {c.mode, dlg.m_crColor1, dlg.m_crColor2, dlg.m_dBias, false}), Frame(d));
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nBase, c.shown == Colours ? -1 : 0);
  }
}

// A fresh profile: white and blue for the two-colour filter, white and
// white for every other mode.
TEST_F(EffectDialogTest, ColourFilterStartsFromItsDefaultColours) {
  OpenImage(120, 90);
  for (const auto& [mode, first, second] : {std::tuple{1, 0xFFFFFFu, 0xFF0000u}, std::tuple{2, 0xFFFFFFu, 0xFFFFFFu},
                                           std::tuple{16, 0xFFFFFFu, 0xFFFFFFu}, std::tuple{21, 0xFFFFFFu, 0xFFFFFFu}}) {
    CColorFilterDlg dlg;
    dlg.m_mode = mode;
    Run(dlg, [](DialogDriver&) { return ui::IDCANCEL; });
    EXPECT_EQ(dlg.m_crColor1, first) << mode;
    EXPECT_EQ(dlg.m_crColor2, second) << mode;
  }
}

// The slider's box and the bias follow a drag, the preview only the
// release; 黒ベース switches the preview at once and is handed back.
TEST_F(EffectDialogTest, ColourFilterBiasFollowsTheDragAndTheBaseTheButtons) {
  OpenImage(200, 260);
  ui::WriteProfileInt("color", "ColorGra1", 0x20F0F0);
  ui::WriteProfileInt("color", "ColorGra2", 0x600000);
  CColorFilterDlg dlg;
  dlg.m_mode = 4;
  Run(dlg, [&](DialogDriver& d) {
    const preview::Region atStart = Frame(d);
    d.PressAndSlideTo(IDC_SLIDER1, 70);
    const int position = dlg.GetTrackbarPos(IDC_SLIDER1);
    EXPECT_NE(position, 100);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(position));
    EXPECT_DOUBLE_EQ(dlg.m_dBias, position * 0.01);
    EXPECT_REGION_EQ(atStart, Frame(d));
    d.ReleaseSliderMouse(IDC_SLIDER1);
    EXPECT_REGION_EQ(Expected(dlg, {4, 0x20F0F0, 0x600000, position * 0.01, false}), Frame(d));
    dlg.ClickDlgButton(IDC_BLACK_BASE);
    d.Settle();
    EXPECT_REGION_EQ(Expected(dlg, {4, 0x20F0F0, 0x600000, position * 0.01, true}), Frame(d));
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nBase, 1);
  EXPECT_EQ(dlg.m_crColor2, 0x600000u);
}

// A colour button starts the chooser from the stored colour and stores the
// choice at once: a dialog cancelled afterwards keeps it for the next one.
TEST_F(EffectDialogTest, ColourFilterButtonsStoreTheChosenColourAtOnce) {
  OpenImage(160, 100);
  std::vector<COLORREF> presets;
  COLORREF answer = 0x0000FF;
  CColorFilterDlg dlg;
  dlg.m_mode = 2;
  int asked = 0;
  preview::Region shown, expected;
  ui::ScopedResponder responder([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Colour) {
      presets.push_back(q.colour);
      if (answer == CLR_INVALID) return ui::IDCANCEL;
      q.colour = answer;
      return ui::IDOK;
    }
    if (asked++ > 0) return ui::IDCANCEL;
    dlg.show();
    DialogDriver d(dlg);
    d.Settle();
    dlg.ClickDlgButton(IDC_FIRST_COLOUR_BUTTON);
    d.Settle();
    EXPECT_EQ(ui::GetProfileInt("color", "ColorGra1", 0), 0x0000FF);
    EXPECT_EQ(dlg.m_rgb1.red, 255);
    EXPECT_EQ(dlg.m_rgb1.green, 0);
    shown = Frame(d);
    expected = Expected(dlg, {2, 0x0000FF, 0xFFFFFF, 0.5, false});
    EXPECT_EQ(dlg.PictureSurface(IDC_FIRST_COLOUR_SWATCH)->GetPixel(5, 5), RGB(255, 0, 0));
    // The stored value changed behind the dialog: the chooser starts from
    // it; a cancelled chooser stores nothing.
    ui::WriteProfileInt("color", "ColorGra2", 0x00FF00);
    answer = CLR_INVALID;
    dlg.ClickDlgButton(IDC_SECOND_COLOUR_BUTTON);
    d.Settle();
    return ui::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_REGION_EQ(expected, shown);
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0], 0xFFFFFFu);
  EXPECT_EQ(presets[1], 0x00FF00u);
  EXPECT_EQ(ui::GetProfileInt("color", "ColorGra2", 0), 0x00FF00);
  EXPECT_EQ(ui::GetProfileInt("color", "ColorGra1", 0), 0x0000FF);
  CColorFilterDlg next;
  next.m_mode = 9;
  Run(next, [](DialogDriver&) { return ui::IDCANCEL; });
  EXPECT_EQ(next.m_crColor1, 0x0000FFu);
}

// The frame takes the image's shape: as wide as designed for a landscape
// picture (213 pixels), as high as designed otherwise (260 pixels in the
// colour filter, 252 in the single hue), so a square picture gives a square
// as high as the designed frame; it moves to (24, 24) and (30, 30).
TEST_F(EffectDialogTest, WholePictureFramesTakeTheImagesShape) {
  struct Case {
    int width, height;
    CSize filter, hue;
  };
  const Case cases[] = {
      {400, 200, CSize(213, 106), CSize(213, 106)},
      {300, 300, CSize(260, 260), CSize(252, 252)},
      {150, 400, CSize(97, 260), CSize(94, 252)},
  };
  for (const Case& c : cases) {
    OpenImage(c.width, c.height);
    CColorFilterDlg filter;
    filter.m_mode = 2;
    CHueFilterDlg hue;
    const auto check = [&](CEffectPreviewDlg& dlg, CPoint at, CSize size) {
      Run(dlg, [&](DialogDriver&) {
        const CRect r = dlg.GetControlRect(IDC_THUMBNAIL);
        EXPECT_EQ(r.TopLeft(), at) << c.width << " x " << c.height;
        EXPECT_EQ(r.Width(), size.cx) << c.width << " x " << c.height;
        EXPECT_EQ(r.Height(), size.cy) << c.width << " x " << c.height;
        return ui::IDCANCEL;
      });
    };
    check(filter, CPoint(24, 24), c.filter);
    check(hue, CPoint(30, 30), c.hue);
  }
  // 213 x 106 shows the 400 x 200 picture at 0.53f, trunc(400 x 0.53f) =
  // 211 columns wide: the two columns right of it are the black margin,
  // which the single hue keeps black.
  OpenImage(400, 200);
  CHueFilterDlg hue;
  Run(hue, [&](DialogDriver& d) {
    const preview::Region shown = Frame(d);
    const auto columnSum = [&](int x) {
      int sum = 0;
      for (int y = 0; y < shown.height; ++y) sum += shown.At(x, y)[0] + shown.At(x, y)[1] + shown.At(x, y)[2];
      return sum;
    };
    EXPECT_EQ(columnSum(211) + columnSum(212), 0);
    EXPECT_GT(columnSum(210), 0);
    return ui::IDCANCEL;
  });
}

// The single hue previews on the scaled picture; dragging the slider moves
// only its box, the release recomputes; OK hands back the position.
TEST_F(EffectDialogTest, SingleHueFilterPreviewsTheWholePicture) {
  OpenImage(330, 210);
  CHueFilterDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "カラーフィルタ（単一色相）");
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), -180);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 180);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 0);
    const CRect r = dlg.GetControlRect(IDC_THUMBNAIL);
    const preview::Region picture = ScaledPicture(*g_pDoc->m_pImage, r.Width(), r.Height());
    EXPECT_REGION_EQ(preview::SingleHue(picture, 0), Frame(d));
    d.PressAndSlideTo(IDC_SLIDER1, -120);
    const int position = dlg.GetTrackbarPos(IDC_SLIDER1);
    EXPECT_LT(position, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(position));
    EXPECT_REGION_EQ(preview::SingleHue(picture, 0), Frame(d));
    d.ReleaseSliderMouse(IDC_SLIDER1);
    EXPECT_REGION_EQ(preview::SingleHue(picture, position), Frame(d));
    d.SetSlider(IDC_SLIDER1, -180);
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nHue, -180);
}

// The prints' notice stands at the dialog's top-left corner, in those
// modes only.
TEST_F(EffectDialogTest, ColourFilterPrintsWriteTheirNotice) {
  OpenImage(200, 150);
  for (int mode : {16, 17, 18, 1, 2}) {
    CColorFilterDlg dlg;
    dlg.m_mode = mode;
    Run(dlg, [&](DialogDriver&) {
      const QImage face = dlg.grab(QRect(0, 0, 200, 20)).toImage();
      const QRgb background = face.pixel(199, 0);
      int ink = 0;
      for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) ink += face.pixel(x, y) != background;
      EXPECT_EQ(ink > 50, mode >= 16 && mode <= 18) << mode << ": " << ink;
      return ui::IDCANCEL;
    });
  }
}

// Each shape's caption, the interval's range and start (1 .. 6 from 1 for
// the two rotations), the side slider shown only for the hexagons, and the
// preview of the region at the start positions.
TEST_F(EffectDialogTest, HueGradationModesSetCaptionRangesSideAndPreview) {
  OpenImage(420, 330);
  struct Case {
    int mode;
    const char* caption;
    int intervalHigh, intervalStart;
  };
  const Case cases[] = {
      {0, "色相グラデーション（水平）", 30, 10},   {1, "色相グラデーション（垂直）", 30, 10},
      {2, "色相グラデーション（左斜め）", 30, 10}, {3, "色相グラデーション（同心円）", 30, 10},
      {4, "色相グラデーション（回転）", 6, 1},     {5, "色相グラデーション（右斜め）", 30, 10},
      {6, "色相グラデーション（正六角形回転）", 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CHueGradationDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), -180);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 180);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 0);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), 1);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), c.intervalHigh);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), c.intervalStart);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER3), 5);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER3), 100);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER3), 20);
      const bool hex = c.mode == 6;
      EXPECT_EQ(dlg.GetDlgItem(IDC_SLIDER3)->isVisible(), hex);
      EXPECT_EQ(dlg.GetDlgItem(IDC_VALUE3)->isVisible(), hex);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_HUE_SIDE_LABEL), hex ? "一辺の長さ" : "");
      const int interval = (c.mode == 4 || hex) ? 5 : 10;
      const preview::Region expected =
          hex ? preview::HueHexRotation(d.Source(), 20, interval, 0)
              : preview::HueGradation(d.Source(), c.mode, interval, 0, 0, 0, 420, 330);
      EXPECT_REGION_EQ(expected, d.Preview());
      // Moved to the middle, each pixel keeps its picture coordinates.
      d.Drag(d.InThumbnail(10, 100), d.InThumbnail(60, 50));
      d.SetSlider(IDC_SLIDER1, -90);
      d.ReleaseSlider(IDC_SLIDER1);
      const preview::Block b = dlg.PreviewBlock();
      EXPECT_GT(b.x0, 0);
      const preview::Region moved =
          hex ? preview::HueHexRotation(d.Source(), 20, interval, -90)
              : preview::HueGradation(d.Source(), c.mode, interval, -90, b.x0, b.y0, 420, 330);
      EXPECT_REGION_EQ(moved, d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nBaseHue, -90);
    EXPECT_EQ(dlg.m_nInterval, c.intervalStart);
    EXPECT_EQ(dlg.m_nSide, 20);
  }
}

// Another mode keeps the template's caption and every control, with the
// sliders at the template's ranges, and previews nothing.
TEST_F(EffectDialogTest, HueGradationWithAnUnknownModeKeepsItsTemplate) {
  OpenImage(300, 200);
  CHueGradationDlg dlg;
  dlg.m_mode = 7;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "色相グラデーション");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_SLIDER3)->isVisible());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_HUE_SIDE_LABEL), "一辺の長さ");
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 30);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), 10);
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    return ui::IDCANCEL;
  });
}
