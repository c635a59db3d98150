// The blinds, button and pattern dialogs: captions, ranges, starts, value
// boxes, the controls each mode shows, the previews (the blinds' stripes
// counted from the region's edges, the relief on the scaled picture, the
// patterns' lattice from the region's corner), the pattern's radius held
// to 0.92 of the spacing on every change, its light names and its
// background colour, and the members handed back.
#include "tests/effects/dialogs/DialogCases.h"

#include <QTest>

#include <memory>
#include <set>

#include "effects/dialogs/CBlindDlg.h"
#include "effects/dialogs/CButtonEffectDlg.h"
#include "effects/dialogs/CPatternDlg.h"
#include "effects/previews/BandPreviews.h"
#include "effects/previews/PatternPreviews.h"
#include "platform/ui/Profile.h"
#include "res/effects/BlindTemplate.h"
#include "res/effects/PatternTemplate.h"

using namespace res::effects;
using preview::PatternColour;
using preview::Region;

namespace {

DialogCase BlindCase(int mode, const char* caption) {
  PreviewOf shown = nullptr;
  if (mode >= 0 && mode <= 5) shown = [mode](const Region& r) { return preview::Blinds(r, mode, 30, 3.0, 3.0); };
  return {caption,
          Make<CBlindDlg>(mode),
          caption,
          {{1066, 10, 150, 30, 1055}, {1067, -255, 255, 30, 1056}, {1068, -255, 255, 30, 1057}},
          shown,
          Members<CBlindDlg>([](CBlindDlg& d) { return std::vector<int>{d.m_nWidth, d.m_nShade1, d.m_nShade2}; }),
          {30, 30, 30},
          CSize(227, 248)};
}

DialogCase PatternCase(int mode, const char* caption, PreviewOf shown) {
  const bool honeycomb = mode == 5 || mode == 6;
  return {caption,
          Make<CPatternDlg>(mode),
          caption,
          {{1066, 5, 100, 20, 1055},
           {1067, 4, honeycomb ? 100 : 18, 16, 1056},
           {1068, 1, 100, 50, 1057},
           {1069, 1, 100, 5, 1061},
           {1070, 0, 6, 0, 1062, "中央"}},
          shown,
          Members<CPatternDlg>([](CPatternDlg& d) {
            return std::vector<int>{d.m_nSpacing, d.m_nRadius, d.m_nBrightness, d.m_nShade, d.m_nLightPos};
          }),
          {20, 16, 50, 5, 0},
          CSize(227, 248)};
}

std::vector<DialogCase> DialogCases() {
  const PatternColour black{};
  return {
      BlindCase(0, "ブラインド（横方向）"),
      BlindCase(1, "ブラインド（縦方向）"),
      BlindCase(2, "ブラインド（左斜め)"),
      BlindCase(3, "ブラインド（右斜め)"),
      BlindCase(4, "ブラインド（縦横)"),
      BlindCase(5, "ブラインド（両斜め)"),
      BlindCase(9, "ﾀﾞｲｱﾛｸﾞ"),
      PatternCase(0, "円板", [=](const Region& r) { return preview::PatternDisc(r, 20, 0.8, black); }),
      PatternCase(1, "球", [=](const Region& r) { return preview::PatternSphere(r, 20, 5, 50, 0.8, black, 0); }),
      PatternCase(2, "柄入りの球",
                  [=](const Region& r) { return preview::PatternedSphere(r, 20, 5, 50, 0.8, black, 0); }),
      PatternCase(3, "丸く盛上げる", [](const Region& r) { return preview::PatternRaised(r, 20, 5, 50, 0.8); }),
      PatternCase(4, "柄入りの円板", [=](const Region& r) { return preview::PatternedDisc(r, 20, 0.8, black); }),
      PatternCase(5, "蜂の巣", [=](const Region& r) { return preview::PatternSphere(r, 16, 5, 50, 1.1, black, 0); }),
      PatternCase(6, "柄入りの蜂の巣", [](const Region& r) { return preview::PatternRaised(r, 16, 5, 50, 1.1); }),
      PatternCase(7, "パターン", nullptr),
  };
}

bool Shown(CEffectPreviewDlg& dlg, int id) { return dlg.GetDlgItem(id)->isVisible(); }

}  // namespace

TEST_F(EffectDialogTest, BlindAndPatternDialogsOpenWithTheirRangesStartsAndPreview) {
  OpenImage(640, 480);
  ExpectDialogsOpenAsDescribed(DialogCases(),
                               [this](CEffectPreviewDlg& dlg, const DialogAct& act) { return Run(dlg, act); });
}

// The one-direction blinds hide the second step and call the first "明暗";
// the two-direction ones name both; an unknown mode keeps the template.
TEST_F(EffectDialogTest, BlindModesShowTheirShades) {
  OpenImage(300, 200);
  const struct {
    int mode;
    const char* first;
    const char* second;
    bool secondShown;
  } cases[] = {{0, "明暗", "明暗２", false}, {3, "明暗", "明暗２", false}, {4, "明暗１", "明暗２", true},
               {5, "明暗１", "明暗２", true}, {-1, "明暗", "明暗２", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CBlindDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver&) {
      EXPECT_EQ(dlg.GetDlgItemText(IDC_BLIND_SHADE1_LABEL), c.first);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_BLIND_SHADE2_LABEL), c.second);
      for (int id : {IDC_SLIDER3, IDC_VALUE3, IDC_BLIND_SHADE2_LABEL}) EXPECT_EQ(Shown(dlg, id), c.secondShown) << id;
      EXPECT_TRUE(Shown(dlg, IDC_SLIDER2));
      return ui::IDCANCEL;
    });
  }
}

// The stripes follow the region: after a drag their phase counts from the
// new region's edges, and a released slider recomputes them.
TEST_F(EffectDialogTest, BlindsPreviewFollowsTheRegionAndTheSliders) {
  OpenImage(700, 520);
  CBlindDlg dlg;
  dlg.m_mode = 5;
  Run(dlg, [&](DialogDriver& d) {
    d.Drag(d.InThumbnail(5, 80), d.InThumbnail(53, 41));
    EXPECT_NE(dlg.m_nPreviewX, 0);
    EXPECT_NE(dlg.m_nPreviewY, 0);
    EXPECT_REGION_EQ(preview::Blinds(d.Source(), 5, 30, 3.0, 3.0), d.Preview());
    d.SetSlider(IDC_SLIDER1, 17);
    d.SetSlider(IDC_SLIDER2, -187);
    d.SetSlider(IDC_SLIDER3, 43);
    d.ReleaseSlider(IDC_SLIDER3);
    EXPECT_REGION_EQ(preview::Blinds(d.Source(), 5, 17, -18.7, 4.3), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nWidth, 17);
  EXPECT_EQ(dlg.m_nShade1, -187);
  EXPECT_EQ(dlg.m_nShade2, 43);
}

// The picture takes the image's proportions at (15, 15) and shows the
// relief with the height scaled as the picture is: 40 x 0.375 gives 15,
// 100 x 0.375 gives 37.
TEST_F(EffectDialogTest, ButtonDialogShowsTheReliefOnTheScaledPicture) {
  const struct {
    int width, height;
    CRect frame;
    int high, start;
  } cases[] = {
      {600, 400, CRect(15, 15, 240, 165), 200, 40},  // wide: the template's 225 pixels across
      {300, 400, CRect(15, 15, 150, 195), 150, 30},  // tall: its 180 pixels down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    CQvImage& image = OpenImage(c.width, c.height);
    CButtonEffectDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), "ボタン");
      EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL), c.frame);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 0);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.high);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.start);
      for (int id : {IDC_SLIDER2, IDC_SLIDER3}) {
        EXPECT_EQ(dlg.GetTrackbarMin(id), -255);
        EXPECT_EQ(dlg.GetTrackbarMax(id), 255);
        EXPECT_EQ(dlg.GetTrackbarPos(id), 128);
      }
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(c.start));
      const int w = c.frame.Width(), h = c.frame.Height();
      const float s = preview::ThumbnailScale(w, h, c.width, c.height);
      const Region picture = ScaledPicture(image, w, h);
      EXPECT_REGION_EQ(preview::ButtonRelief(picture, static_cast<int>(c.start * s), 128, 128), PictureShown(dlg));
      d.SetSlider(IDC_SLIDER1, 100);
      d.SetSlider(IDC_SLIDER2, -40);
      d.ReleaseSlider(IDC_SLIDER3);
      EXPECT_REGION_EQ(preview::ButtonRelief(picture, static_cast<int>(100 * s), -40, 128), PictureShown(dlg));
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nHeight, 100);
    EXPECT_EQ(dlg.m_nSideBrightness, -40);
    EXPECT_EQ(dlg.m_nTopBrightness, 128);
  }
}

TEST_F(EffectDialogTest, PatternModesHideWhatTheyDoNotUse) {
  OpenImage(300, 200);
  const std::set<int> shading = {IDC_PATTERN_BRIGHTNESS_LABEL, IDC_PATTERN_SHADE_LABEL, IDC_SLIDER3, IDC_SLIDER4,
                                 IDC_VALUE3, IDC_VALUE4};
  const std::set<int> light = {IDC_PATTERN_LIGHT_LABEL, IDC_SLIDER5, IDC_VALUE5};
  const std::set<int> background = {IDC_PATTERN_BACK_BUTTON, IDC_PATTERN_BACK_GROUP, IDC_PATTERN_BACK_SWATCH};
  const std::set<int> spacing = {IDC_PATTERN_SPACING_LABEL, IDC_SLIDER1, IDC_VALUE1};
  const auto join = [](std::initializer_list<std::set<int>> sets) {
    std::set<int> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
  };
  const std::set<int> every = join({shading, light, background, spacing, {IDC_PATTERN_RADIUS_LABEL, IDC_SLIDER2}});
  const struct {
    int mode;
    std::set<int> hidden;
  } cases[] = {
      {0, join({shading, light})},     {1, {}}, {2, {}}, {3, join({background, light})}, {4, join({shading, light})},
      {5, join({spacing, background, light})}, {6, join({spacing, background, light})}, {8, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CPatternDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver&) {
      for (int id : every) EXPECT_EQ(Shown(dlg, id), !c.hidden.count(id)) << id;
      return ui::IDCANCEL;
    });
  }
}

// Every change of the spacing, the keyboard's too, limits the radius to
// 0.92 of it (a radius beyond moves down); the honeycombs keep 4 .. 100.
// The release recomputes the preview with the new ratio.
TEST_F(EffectDialogTest, PatternRadiusFollowsEveryChangeOfTheSpacing) {
  OpenImage(500, 400);
  CPatternDlg dlg;
  dlg.m_mode = 2;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, 5);
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), 4);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 4);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), 4);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "4");
    d.Slider(IDC_SLIDER1)->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(d.Slider(IDC_SLIDER1), Qt::Key_Right);
    d.Settle();
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 8);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 7);
    d.SetSlider(IDC_SLIDER1, 100);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 92);
    d.SetSlider(IDC_SLIDER2, 92);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_REGION_EQ(preview::PatternedSphere(d.Source(), 100, 5, 50, 0.92, {}, 0), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nSpacing, 100);
  EXPECT_EQ(dlg.m_nRadius, 92);

  CPatternDlg honeycomb;
  honeycomb.m_mode = 5;
  Run(honeycomb, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, 5);
    EXPECT_EQ(honeycomb.GetTrackbarMax(IDC_SLIDER2), 100);
    d.SetSlider(IDC_SLIDER2, 30);
    d.ReleaseSlider(IDC_SLIDER2);
    EXPECT_REGION_EQ(preview::PatternSphere(d.Source(), 30, 5, 50, 1.1, {}, 0), d.Preview());
    return ui::IDCANCEL;
  });
}

// The light position's box names the position as the slider moves; the
// preview follows at the release, lit from there.
TEST_F(EffectDialogTest, PatternLightPositionShowsItsName) {
  OpenImage(400, 300);
  CPatternDlg dlg;
  dlg.m_mode = 1;
  const char* const names[] = {"中央", "左上", "上", "右上", "右下", "下", "左下"};
  Run(dlg, [&](DialogDriver& d) {
    for (int p = 6; p >= 0; --p) {
      d.SetSlider(IDC_SLIDER5, p);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE5), names[p]);
    }
    d.SetSlider(IDC_SLIDER5, 2);
    d.ReleaseSlider(IDC_SLIDER5);
    EXPECT_REGION_EQ(preview::PatternSphere(d.Source(), 20, 5, 50, 0.8, {}, 2), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nLightPos, 2);
  EXPECT_EQ(CPatternDlg::LightPositionName(7), "");
}

// The background starts from "color"/"CircleNew"; the chooser starts from
// the stored colour, a cancelled chooser changes nothing, a chosen colour is
// stored at once (also when the dialog is then cancelled), shown in the
// swatch and used by the preview.
TEST_F(EffectDialogTest, PatternBackgroundColourIsStoredAtOnce) {
  OpenImage(400, 300);
  ui::WriteProfileInt("color", "CircleNew", 0x00336699);
  CPatternDlg dlg;
  dlg.m_mode = 0;
  int answer = ui::IDCANCEL;
  COLORREF preset = 0;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.m_crBack, 0x336699u);
    EXPECT_EQ(dlg.PictureSurface(IDC_PATTERN_BACK_SWATCH)->GetPixel(5, 5), 0x336699u);
    EXPECT_REGION_EQ(preview::PatternDisc(d.Source(), 20, 0.8, {0x99, 0x66, 0x33}), d.Preview());
    ui::ScopedResponder chooser([&](ui::ModalRequest& q) {
      if (q.kind != ui::ModalKind::Colour) return ui::kNotAnswered;
      preset = q.colour;
      q.colour = 0x0000FF00;
      return answer;
    });
    dlg.ClickDlgButton(IDC_PATTERN_BACK_BUTTON);
    d.Settle();
    EXPECT_EQ(preset, 0x336699u);
    EXPECT_EQ(dlg.m_crBack, 0x336699u);
    answer = ui::IDOK;
    dlg.ClickDlgButton(IDC_PATTERN_BACK_BUTTON);
    d.Settle();
    EXPECT_EQ(ui::GetProfileInt("color", "CircleNew", 0), 0xFF00);
    EXPECT_EQ(dlg.PictureSurface(IDC_PATTERN_BACK_SWATCH)->GetPixel(5, 5), 0xFF00u);
    EXPECT_REGION_EQ(preview::PatternDisc(d.Source(), 20, 0.8, {0, 255, 0}), d.Preview());
    return ui::IDCANCEL;
  });
  EXPECT_EQ(ui::GetProfileInt("color", "CircleNew", 0), 0xFF00);
  EXPECT_EQ(dlg.m_rgbBack.green, 255);
  EXPECT_EQ(dlg.m_rgbBack.red, 0);
}
