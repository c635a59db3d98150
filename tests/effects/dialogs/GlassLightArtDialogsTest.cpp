// The light, glass, pyramid, metal, liquid, painting and Japanese-paper
// dialogs: captions, slider ranges, starts, value boxes, their previews at
// the start and the members they hand back; the slow light dialogs; the
// sliders whose ranges follow another; the light-source dialog's picture,
// centre and colour.
#include "tests/effects/dialogs/DialogCases.h"

#include <memory>

#include "effects/dialogs/CGlassEffectDlg.h"
#include "effects/dialogs/CJapanesePaperDlg.h"
#include "effects/dialogs/CLightCloudDlg.h"
#include "effects/dialogs/CLightCrossDlg.h"
#include "effects/dialogs/CLightLineDlg.h"
#include "effects/dialogs/CLightSnowDlg.h"
#include "effects/dialogs/CLightSourceDlg.h"
#include "effects/dialogs/CLiquidDlg.h"
#include "effects/dialogs/CMetalDlg.h"
#include "effects/dialogs/CPaintingDlg.h"
#include "effects/dialogs/CPyramidDlg.h"
#include "effects/previews/GlassPreviews.h"
#include "effects/previews/LightPreviews.h"
#include "effects/previews/MetalPreviews.h"
#include "effects/previews/PaintingPreviews.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/Profile.h"
#include "res/effects/LightSourceTemplate.h"
#include "res/effects/LiquidTemplate.h"

using namespace res::effects;
using preview::Region;

namespace {

// The light dialogs pass nullptr for their starting preview, since they compute nothing until
// their preview box is ticked. Each members reader lists the fields in the same order as the
// values expected after OK, so glass's third value, 0, is m_nShape.
std::vector<DialogCase> DialogCases() {
  // One reader serves all three liquid modes, which hand back softness then gloss.
  const auto liquid = Members<CLiquidDlg>([](CLiquidDlg& d) { return std::vector<int>{d.m_nSoftness, d.m_nGloss}; });
  // Shared by the three metal entries. Mode 5 gets its own caption but the same preview as the
  // colour mode.
  const auto metal = Members<CMetalDlg>([](CMetalDlg& d) { return std::vector<int>{d.m_nGloss}; });
  return {
      {"cloud", Make<CLightCloudDlg>(), "クラウド", {{1066, 1, 150, 20, 1055}, {1067, 0, 255, 255, 1056}}, nullptr,
       Members<CLightCloudDlg>([](CLightCloudDlg& d) { return std::vector<int>{d.m_nRadius, d.m_nThreshold}; }),
       {20, 255}, CSize(161, 173)},
      {"line", Make<CLightLineDlg>(), "ライン",
       {{1066, 1, 150, 20, 1055}, {1067, -90, 90, 0, 1056, "0°"}, {1068, 0, 255, 255, 1057}}, nullptr,
       Members<CLightLineDlg>(
           [](CLightLineDlg& d) { return std::vector<int>{d.m_nRadius, d.m_nAngle, d.m_nThreshold}; }),
       {20, 0, 255}, CSize(153, 174)},
      {"cross", Make<CLightCrossDlg>(), "クロス",
       {{1066, 1, 150, 20, 1055},
        {1067, -90, 90, 45, 1056, "45°"},
        {1068, -90, 90, -45, 1057, "-45°"},
        {1069, 0, 255, 255, 1061}},
       nullptr,
       Members<CLightCrossDlg>([](CLightCrossDlg& d) {
         return std::vector<int>{d.m_nRadius, d.m_nAngle1, d.m_nAngle2, d.m_nThreshold};
       }),
       {20, 45, -45, 255}, CSize(147, 174)},
      {"snow", Make<CLightSnowDlg>(), "スノー",
       {{1066, 1, 150, 20, 1055},
        {1067, -90, 90, -30, 1056, "-30°"},
        {1068, -90, 90, 30, 1057, "30°"},
        {1069, -90, 90, 90, 1061, "90°"},
        {1070, 0, 255, 255, 1062}},
       nullptr,
       Members<CLightSnowDlg>([](CLightSnowDlg& d) {
         return std::vector<int>{d.m_nRadius, d.m_nAngle1, d.m_nAngle2, d.m_nAngle3, d.m_nThreshold};
       }),
       {20, -30, 30, 90, 255}, CSize(149, 173)},
      {"pyramid", Make<CPyramidDlg>(), "四角錘",
       {{1066, 1, 50, 10, 1055}, {1067, 1, 50, 10, 1056}, {1068, 10, 30, 20, 1057}, {1069, 10, 30, 20, 1061}},
       [](const Region& r) { return preview::Pyramid(r, 40, 40, 20, 20); },
       Members<CPyramidDlg>([](CPyramidDlg& d) {
         return std::vector<int>{d.m_nBlockWidth, d.m_nBlockLength, d.m_nCenterX, d.m_nCenterY};
       }),
       {10, 10, 20, 20}, CSize(216, 171)},
      {"molten grey", Make<CLiquidDlg>(0), "溶けた金属（グレー）", {{1066, 1, 5, 1, 1055}, {1067, 10, 70, 10, 1056, "0"}},
       [](const Region& r) { return preview::MoltenMetal(r, 1, 70, true); }, liquid, {1, 10}, CSize(201, 161)},
      {"molten colour", Make<CLiquidDlg>(1), "溶けた金属（カラー）",
       {{1066, 1, 5, 1, 1055}, {1067, 10, 70, 10, 1056, "0"}},
       [](const Region& r) { return preview::MoltenMetal(r, 1, 70, false); }, liquid, {1, 10}, CSize(201, 161)},
      {"illustration", Make<CLiquidDlg>(2), "イラスト",
       {{1066, 31, 150, 31, 1055, "1"}, {1067, 30, 70, 30, 1056, "0"}},
       [](const Region& r) { return preview::Illustration(r, 31, 50); }, liquid, {31, 30}, CSize(201, 161)},
      {"painting", Make<CPaintingDlg>(), "絵画", {{1066, 1, 7, 3, 1055}, {1067, 0, 48, 24, 1056}},
       [](const Region& r) { return preview::Painting(r, 3, 24); },
       Members<CPaintingDlg>([](CPaintingDlg& d) { return std::vector<int>{d.m_nRadius, d.m_nBrightness}; }),
       {3, 24}, CSize(197, 149)},
      {"metal colour", Make<CMetalDlg>(0), "金属（カラー）", {{1066, 10, 70, 10, 1055, "0"}},
       [](const Region& r) { return preview::Metal(r, 70, false); }, metal, {10}, CSize(206, 173)},
      {"metal grey", Make<CMetalDlg>(1), "金属（グレー）", {{1066, 10, 70, 10, 1055, "0"}},
       [](const Region& r) { return preview::Metal(r, 70, true); }, metal, {10}, CSize(206, 173)},
      {"metal, another mode", Make<CMetalDlg>(5), "金属化", {{1066, 10, 70, 10, 1055, "0"}},
       [](const Region& r) { return preview::Metal(r, 70, false); }, metal, {10}, CSize(206, 173)},
      {"glass", Make<CGlassEffectDlg>(), "ガラス効果", {{1066, 3, 30, 10, 1055}, {1067, 3, 30, 10, 1056}},
       [](const Region& r) { return preview::GlassTriangles(r, 10, 10); },
       Members<CGlassEffectDlg>(
           [](CGlassEffectDlg& d) { return std::vector<int>{d.m_nWidth, d.m_nLength, d.m_nShape}; }),
       {10, 10, 0}, CSize(254, 257)},
      // 640 x 480: roughness 2 .. 64 from 6.
      {"japanese paper", Make<CJapanesePaperDlg>(), "和紙",
       {{1066, 1, 7, 3, 1055}, {1067, 0, 48, 24, 1056}, {1068, 2, 64, 6, 1057}},
       [](const Region& r) { return preview::JapanesePaper(r, 3, 24, 6); },
       Members<CJapanesePaperDlg>([](CJapanesePaperDlg& d) {
         return std::vector<int>{d.m_nRadius, d.m_nBrightness, d.m_nRoughness};
       }),
       {3, 24, 6}, CSize(197, 140)},
  };
}

}  // namespace

// The runner captures this because Run belongs to the fixture. The shared checker opens every case
// through it on a 640 × 480 image.
TEST_F(EffectDialogTest, GlassLightArtDialogsOpenWithTheirRangesStartsAndPreview) {
  OpenImage(640, 480);
  ExpectDialogsOpenAsDescribed(DialogCases(),
                               [this](CEffectPreviewDlg& dlg, const DialogAct& act) { return Run(dlg, act); });
}

TEST_F(EffectDialogTest, LiquidLabelsFollowTheMode) {
  OpenImage(300, 200);
  // Only mode 2 renames the first label; the second reads the same in all three modes.
  const struct {
    int mode;
    const char* first;
  } cases[] = {{0, "やわらかさ"}, {1, "やわらかさ"}, {2, "効果"}};
  for (const auto& c : cases) {
    CLiquidDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver&) {
      EXPECT_EQ(dlg.GetDlgItemText(IDC_LIQUID_LABEL1), c.first);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_LIQUID_LABEL2), "光沢");
      return ui::IDCANCEL;
    });
  }
}

namespace {

// The cloud dialog, counting its computations and the progress bar's
// position at the end of each.
class CountingCloudDlg : public CLightCloudDlg {
 public:
  // Counts calls to ComputePreview, so a test can prove no glow was computed.
  int runs = 0;
  // Starts at -1, so a value read after a run cannot be mistaken for one that never happened.
  int progressAtEnd = -1;

 protected:
  Region ComputePreview(const Region& source, preview::RowProgress* progress) override {
    ++runs;
    Region out = CLightCloudDlg::ComputePreview(source, progress);
    // Read after the base computation returns, so it records where the bar ended rather than where
    // it began.
    progressAtEnd = GetProgressPos(IDC_PROGRESS);
    return out;
  }
};

}  // namespace

// Sliders released, the region dragged: nothing glows while the box is
// clear. Ticked, each release computes the glow once, stepping the bar once
// per row.
TEST_F(EffectDialogTest, SlowLightDialogNeverComputesWhileItsBoxIsClear) {
  OpenImage(400, 300);
  CountingCloudDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER2, 120);
    d.ReleaseSlider(IDC_SLIDER2);
    d.SetSlider(IDC_SLIDER1, 6);
    d.ReleaseSlider(IDC_SLIDER1);
    // Releases, a drag, and hiding and reshowing the dialog are each a chance to recompute. With
    // the box clear, none may.
    d.Drag(d.InThumbnail(5, 80), d.InThumbnail(40, 40));
    dlg.hide();
    dlg.show();
    d.Settle();
    EXPECT_EQ(dlg.runs, 0);
    EXPECT_REGION_EQ(d.Source(), d.Preview());

    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    d.Settle();
    // Ticking the box alone starts no computation; the next slider release does.
    EXPECT_EQ(dlg.runs, 0);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_EQ(dlg.runs, 1);
    // The bar steps once per row of the block, so its end position equals the block's height.
    EXPECT_EQ(dlg.progressAtEnd, dlg.PreviewBlock().Height());
    // The radius 6 and threshold 120 set while the box was clear are still the ones used.
    EXPECT_REGION_EQ(preview::LightCloud(d.Source(), 6, 120), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nRadius, 6);
  EXPECT_EQ(dlg.m_nThreshold, 120);
}

// The line dialog hands the angle slider to its preview as it stands; the
// preview turns it for the region's downward rows.
TEST_F(EffectDialogTest, LightLinePreviewsItsAngle) {
  OpenImage(400, 300);
  CLightLineDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    // Ticked first, so the release of the third slider computes the lines.
    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    d.SetSlider(IDC_SLIDER1, 9);
    d.SetSlider(IDC_SLIDER2, 30);
    d.SetSlider(IDC_SLIDER3, 200);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "30°");
    d.ReleaseSlider(IDC_SLIDER3);
    // The single angle is passed as a list of one, the shape the multi-angle light previews share.
    EXPECT_REGION_EQ(preview::LightLines(d.Source(), 9, std::vector<int>{30}, 200), d.Preview());
    return ui::IDCANCEL;
  });
}

// A block slider re-ranges its centre slider on every change, by mouse or
// keyboard, a centre outside the new range moving to its nearer end; the
// preview follows the release.
TEST_F(EffectDialogTest, PyramidCentreSlidersFollowTheirBlockSliders) {
  OpenImage(500, 400);
  CPyramidDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    // A centre slider ranges from its block size to three times it: width 5 gives 5 to 15, and the
    // old centre of 20 drops to 15.
    d.SetSlider(IDC_SLIDER1, 5);
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER3), 5);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER3), 15);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER3), 15);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE3), "15");
    d.Slider(IDC_SLIDER2)->setFocus();
    // One key step raises the block length from 10 to 11, giving 11 to 33. The centre of 20 lies
    // inside and stays.
    QTest::keyClick(d.Slider(IDC_SLIDER2), Qt::Key_Right);
    d.Settle();
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER4), 11);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER4), 33);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER4), 20);
    d.SetSlider(IDC_SLIDER2, 30);
    // Length 30 gives 30 to 90, so the centre of 20 rises to the lower end.
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER4), 30);
    d.ReleaseSlider(IDC_SLIDER2);
    // The preview gets four times each block size (5 becomes 20, 30 becomes 120) and the centres
    // as they are.
    EXPECT_REGION_EQ(preview::Pyramid(d.Source(), 20, 120, 15, 30), d.Preview());
    EXPECT_TRUE(dlg.isEnabled());
    // Computing the preview leaves the dialog and its sliders usable.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_SLIDER1)->isEnabled());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nBlockWidth, 5);
  EXPECT_EQ(dlg.m_nBlockLength, 30);
  EXPECT_EQ(dlg.m_nCenterX, 15);
  EXPECT_EQ(dlg.m_nCenterY, 30);
}

// The rank follows every change of the painting radius to the new window's
// median; in the Japanese-paper dialog only a mouse release moves it.
TEST_F(EffectDialogTest, RankSlidersFollowTheRadius) {
  OpenImage(500, 400);
  CPaintingDlg painting;
  Run(painting, [&](DialogDriver& d) {
    // The rank's top is the window's pixel count minus one, and it moves to half of that. Radius 1
    // has a 3 × 3 window, so 8 and 4. Radius 7 has 15 × 15, so 224 and 112.
    d.SetSlider(IDC_SLIDER1, 1);
    EXPECT_EQ(painting.GetTrackbarMax(IDC_SLIDER2), 8);
    EXPECT_EQ(painting.GetTrackbarPos(IDC_SLIDER2), 4);
    d.SetSlider(IDC_SLIDER1, 7);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_EQ(painting.GetTrackbarMax(IDC_SLIDER2), 224);
    EXPECT_EQ(painting.GetTrackbarPos(IDC_SLIDER2), 112);
    EXPECT_REGION_EQ(preview::Painting(d.Source(), 7, 112), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(painting.m_nBrightness, 112);

  CJapanesePaperDlg paper;
  Run(paper, [&](DialogDriver& d) {
    // By keyboard the rank stays 24, beyond radius 1's window of 9: the
    // preview shows the scatter alone.
    d.SetSlider(IDC_SLIDER1, 1);
    EXPECT_EQ(paper.GetTrackbarPos(IDC_SLIDER2), 24);
    // Releasing the roughness slider recomputes the preview. Roughness is 5, a hundredth of the
    // 500-pixel side.
    d.ReleaseSlider(IDC_SLIDER3);
    EXPECT_REGION_EQ(preview::JapanesePaper(d.Source(), 1, 24, 5), d.Preview());
    d.SetSlider(IDC_SLIDER1, 2);
    // A mouse release re-ranges: radius 2 has a 5 × 5 window, so its top is 24 and the rank moves
    // to 12.
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_EQ(paper.GetTrackbarMax(IDC_SLIDER2), 24);
    EXPECT_EQ(paper.GetTrackbarPos(IDC_SLIDER2), 12);
    EXPECT_REGION_EQ(preview::JapanesePaper(d.Source(), 2, 12, 5), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(paper.m_nRadius, 2);
  EXPECT_EQ(paper.m_nBrightness, 12);
}

// The roughness runs from 2 to a tenth of the larger side from a hundredth
// of it; under 20 pixels the range is 2 .. 2.
TEST_F(EffectDialogTest, JapanesePaperRoughnessFollowsThePicture) {
  const struct {
    int width, height, high, start;
  } cases[] = {{1600, 1200, 160, 16}, {150, 90, 15, 2}, {15, 12, 2, 2}, {3, 19, 2, 2}};
  for (const auto& c : cases) {
    OpenImage(c.width, c.height);
    CJapanesePaperDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER3), 2);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER3), c.high);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER3), c.start);
      // The rank slider and its box are hidden, yet the preview still uses their starting rank of
      // 24.
      EXPECT_FALSE(dlg.GetDlgItem(IDC_SLIDER2)->isVisible());
      EXPECT_FALSE(dlg.GetDlgItem(IDC_VALUE2)->isVisible());
      EXPECT_REGION_EQ(preview::JapanesePaper(d.Source(), 3, 24, c.start), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nRoughness, c.start) << c.width;
  }
}

TEST_F(EffectDialogTest, GlassShapeButtonsRepaintAtOnce) {
  OpenImage(500, 400);
  CGlassEffectDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, 7);
    // A shape click repaints at once. It uses the width 7 set without a release, while the length
    // is still its start of 10.
    dlg.ClickDlgButton(IDC_RADIO3);
    d.Settle();
    EXPECT_REGION_EQ(preview::GlassHexagons(d.Source(), 7, 10), d.Preview());
    dlg.ClickDlgButton(IDC_RADIO2);
    d.SetSlider(IDC_SLIDER2, 3);
    d.ReleaseSlider(IDC_SLIDER2);
    EXPECT_REGION_EQ(preview::GlassRhombuses(d.Source(), 7, 3), d.Preview());
    return ui::IDOK;
  });
  // The second radio stores shape 1; the first shape, triangles, is the 0 in the case table.
  EXPECT_EQ(dlg.m_nShape, 1);
  EXPECT_EQ(dlg.m_nWidth, 7);
  EXPECT_EQ(dlg.m_nLength, 3);
}

// ---- the light-source dialog ----------------------------------------------

TEST_F(EffectDialogTest, LightSourceModesRangesAndPicture) {
  // Written before any dialog opens. Only the cross-laser mode reads this key, while the other two
  // start white.
  ui::WriteProfileInt("color", "Light1_cross", 0x00204080);
  // For modes 0 and 1 the size tops out at a tenth of the 721 diagonal, 72, and starts at half
  // that, 36. The spread tops out at 721 and starts at 360.
  CQvImage& image = OpenImage(600, 400);  // diagonal 721, shorter side 400
  const struct {
    int mode;
    const char* caption;
    const char* sizeLabel;
    const char* group;
    int sizeHigh, size, spreadHigh, spread;
    bool spreadShown;
    COLORREF colour;
  } cases[] = {
      {0, "光源を追加（球体）", "光源の大きさ", "光源の色", 72, 36, 721, 360, true, 0xFFFFFF},
      {1, "光源を追加（クロスレーザー）", "光源の大きさ", "光源の色", 72, 36, 721, 360, true, 0x204080},
      {2, "額縁", "額縁の幅", "額縁の色", 200, 20, 0, 0, false, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    CLightSourceDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_LIGHT_SIZE_LABEL), c.sizeLabel);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_LIGHT_COLOR_GROUP), c.group);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.sizeHigh);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.size);
      EXPECT_EQ(dlg.GetDlgItem(IDC_SLIDER2)->isVisible(), c.spreadShown);
      EXPECT_EQ(dlg.GetDlgItem(IDC_LIGHT_SPREAD_LABEL)->isVisible(), c.spreadShown);
      if (c.spreadShown) {
        EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), c.spreadHigh);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), c.spread);
      }
      EXPECT_EQ(dlg.m_crLight, c.colour);
      // 150 x 168 units is 225 x 252 pixels; a wide image keeps the width.
      EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL), CRect(30, 30, 255, 180));
      // The centre starts at the middle of the image, 600 / 2 and 400 / 2.
      EXPECT_EQ(dlg.m_nCenterX, 300);
      EXPECT_EQ(dlg.m_nCenterY, 200);
      // Scale 0.375: centre (112, 75), spread 135, size 13.
      const Region picture = ScaledPicture(image, 225, 150);
      // The frame width of 7 is the 20-pixel width scaled by 0.375: 7.5 truncates to 7.
      const Region expected = c.mode == 0   ? preview::LightSphere(picture, 112, 75, 135, 13, c.colour)
                              : c.mode == 1 ? preview::LightCrossLaser(picture, 112, 75, 135, 13, c.colour)
                                            : preview::PictureFrame(picture, 7, c.colour);
      EXPECT_REGION_EQ(expected, PictureShown(dlg));
      // The swatch's inside shows the colour.
      EXPECT_EQ(dlg.PictureSurface(IDC_LIGHT_SWATCH)->GetPixel(5, 5), c.colour);
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nSize, c.size);
    // On OK the colour is also split into channels, red and blue each taken from the chosen
    // COLORREF.
    EXPECT_EQ(dlg.m_rgbLight.red, GetRValue(c.colour));
    EXPECT_EQ(dlg.m_rgbLight.blue, GetBValue(c.colour));
  }
}

// A press outside the picture does nothing; a press inside and a release
// anywhere put the centre under the release, outside the image too.
// A chosen colour is stored at once; a cancelled chooser changes nothing.
TEST_F(EffectDialogTest, LightSourceCentreAndColour) {
  // 252 / 400 gives a scale of 0.63, and 300 × 0.63 = 189 pixels wide.
  CQvImage& image = OpenImage(300, 400);  // tall: the picture keeps the height, 189 x 252
  CLightSourceDlg dlg;
  dlg.m_mode = 0;
  int chooserAnswer = ui::IDCANCEL;
  COLORREF preset = 0;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL), CRect(30, 30, 219, 282));
    // The picture starts at (30, 30), so a press at (10, 10) misses it and the centre stays at 300
    // / 2.
    d.Press(CPoint(10, 10));
    d.Release(CPoint(100, 100));
    d.Settle();
    EXPECT_EQ(dlg.m_nCenterX, 150);
    // This lands 63 and 126 pixels into the picture. Y is measured from the image's bottom, hence
    // 400 - 126 / 0.63 = 200.
    d.Press(CPoint(93, 156));
    d.Release(CPoint(93, 156));
    d.Settle();
    // Scale 0.63: (63 / 0.63, 400 - 126 / 0.63).
    EXPECT_EQ(dlg.m_nCenterX, 100);
    EXPECT_EQ(dlg.m_nCenterY, 200);
    d.Press(CPoint(93, 156));
    // The release is 270 pixels right of the picture's edge and above its top. That puts x beyond
    // 300 and, after the flip, y beyond 400.
    d.Release(CPoint(300, 10));
    d.Settle();
    EXPECT_GT(dlg.m_nCenterX, 300);
    EXPECT_GT(dlg.m_nCenterY, 400);

    ui::ScopedResponder chooser([&](ui::ModalRequest& q) {
      // Only the colour chooser is answered here; any other modal request passes through
      // unanswered.
      if (q.kind != ui::ModalKind::Colour) return ui::kNotAnswered;
      preset = q.colour;
      q.colour = 0x000000FF;
      return chooserAnswer;
    });
    dlg.ClickDlgButton(IDC_LIGHT_COLOR_BUTTON);
    // A cancelled chooser leaves the colour at white.
    EXPECT_EQ(dlg.m_crLight, 0xFFFFFFu);
    chooserAnswer = ui::IDOK;
    dlg.ClickDlgButton(IDC_LIGHT_COLOR_BUTTON);
    d.Settle();
    EXPECT_EQ(preset, 0xFFFFFFu);
    // The chooser opened with the current white. The chosen red goes straight to the sphere mode's
    // profile key.
    EXPECT_EQ(ui::GetProfileInt("color", "Light1_kyu", 0), 0xFF);
    const Region picture = ScaledPicture(image, 189, 252);
    const float s = preview::ThumbnailScale(189, 252, 300, 400);
    // A 300 × 400 image has a 500 diagonal, so the spread starts at 250 and the size at 25. Both
    // are scaled by 0.63 like the centre.
    EXPECT_REGION_EQ(preview::LightSphere(picture, static_cast<int>(dlg.m_nCenterX * s),
                                          static_cast<int>(dlg.m_nCenterY * s), static_cast<int>(250 * s),
                                          static_cast<int>(25 * s), 0x000000FF),
                     PictureShown(dlg));
    return ui::IDCANCEL;
  });
  // Cancelling the dialog does not undo the stored colour. m_rgbLight already holds the chosen
  // red.
  EXPECT_EQ(ui::GetProfileInt("color", "Light1_kyu", 0), 0xFF);
  EXPECT_EQ(dlg.m_rgbLight.red, 255);
  EXPECT_EQ(dlg.m_rgbLight.green, 0);
}
