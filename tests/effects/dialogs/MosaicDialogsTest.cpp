// The mosaic dialogs: each one's caption, slider ranges, start positions and
// value boxes, its preview at the start and after an option changes, and the
// members it hands back; the mosaic dialog's modes and profile keys.
#include "tests/effects/dialogs/DialogCases.h"

#include <memory>

#include "effects/dialogs/CBeadsDlg.h"
#include "effects/dialogs/CCircleMosaicDlg.h"
#include "effects/dialogs/CCrystalDlg.h"
#include "effects/dialogs/CCylinderDlg.h"
#include "effects/dialogs/CMosaicDlg.h"
#include "effects/dialogs/CRandomShapeMosaicDlg.h"
#include "effects/dialogs/CTileMosaicDlg.h"
#include "effects/dialogs/CWeaveDlg.h"
#include "effects/previews/MosaicPreviews.h"
#include "platform/ui/Profile.h"
#include "res/effects/CrystalTemplate.h"
#include "res/effects/CylinderTemplate.h"
#include "res/effects/MosaicTemplate.h"
#include "res/effects/WeaveTemplate.h"

using namespace res::effects;
using preview::Region;

namespace {

// The random-shape dialog as its commands open it on a 640 x 480 image.
std::function<std::unique_ptr<CEffectPreviewDlg>()> RandomShapes(int mode) {
  // Each call copies mode into the lambda, so every run of the factory builds a fresh dialog in
  // that mode rather than reusing one.
  return [mode] {
    auto dlg = std::make_unique<CRandomShapeMosaicDlg>();
    dlg->m_mode = mode;
    // The 640 x 480 size is what the preview grid of 32 columns by 24 rows below is worked out
    // from; a different size changes the expected preview.
    dlg->m_nImageWidth = 640;
    dlg->m_nImageHeight = 480;
    // These ends match the fineness slider's range of 19 to 240 that both random-shape cases
    // expect.
    dlg->m_nMin = 19;
    dlg->m_nMax = 240;
    // The dialog is handed back through the base pointer so it fits the factory type DialogCase
    // holds; ownership moves to the caller.
    return std::unique_ptr<CEffectPreviewDlg>(std::move(dlg));
  };
}

// The tile dialog in one mode.
DialogCase TileCase(int mode, const char* caption) {
  // The caption serves both as the case name and as the expected window text; the start of 20
  // appears three times, in the slider row, the expected preview and the handed-back m_nSide, so
  // changing one means changing all three.
  return {caption,
          Make<CTileMosaicDlg>(mode),
          caption,
          {{1066, 5, 100, 20, 1055}},
          [mode](const Region& r) { return preview::TileMosaic(r, mode, 20); },
          Members<CTileMosaicDlg>([](CTileMosaicDlg& d) { return std::vector<int>{d.m_nSide}; }),
          {20}};
}

// Each entry gives a name, a factory, the caption, one row per slider, the preview expected at the
// start positions, a reader for the handed-back members and the values that reader should return.
std::vector<DialogCase> DialogCases() {
  // Both random-shape cases hand back only the fineness, so they share one reader.
  const auto randomMembers =
      Members<CRandomShapeMosaicDlg>([](CRandomShapeMosaicDlg& d) { return std::vector<int>{d.m_nFineness}; });
  // The preview frame is 159 pixels wide: 159 x 129 / 640 = 32 columns and
  // 32 x 480 / 640 = 24 rows.
  return {
      {"circles", Make<CCircleMosaicDlg>(), "円形", {{1066, 3, 100, 10, 1055}, {1067, 0, 50, 0, 1056}},
       [](const Region& r) { return preview::CircleMosaic(r, 10, 0); },
       Members<CCircleMosaicDlg>([](CCircleMosaicDlg& d) { return std::vector<int>{d.m_nRadius, d.m_nSquareness}; }),
       {10, 0}},
      {"beads", Make<CBeadsDlg>(), "ビーズ",
       {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057}, {1069, 0, 50, 0, 1061}},
       [](const Region& r) { return preview::Beads(r, 10, 100, 10.0, 0, false); },
       Members<CBeadsDlg>([](CBeadsDlg& d) {
         // The order here must match the expected list {10, 100, 100, 0, 0}: radius, light, shade,
         // squareness, then a type that starts at 0.
         return std::vector<int>{d.m_nRadius, d.m_nLight, d.m_nShade, d.m_nSquareness, d.m_nType};
       }),
       {10, 100, 100, 0, 0}},
      {"cylinders", Make<CCylinderDlg>(), "円筒",
       {{1066, 1, 300, 100, 1055},
        {1067, 1, 300, 50, 1056},
        {1068, 0, 255, 100, 1057},
        {1069, 0, 255, 50, 1061},
        {1070, 1, 10, 1, 1062, "1分の１"}},
       [](const Region& r) { return preview::Cylinder(r, 100, 50, 100, 5.0, false, 1, false); },
       Members<CCylinderDlg>([](CCylinderDlg& d) {
         // Feed and round direction start at 0 and the feed step at 1, matching the slider 1070
         // start of 1.
         return std::vector<int>{d.m_nFeed,  d.m_nRoundDir, d.m_nWidth,    d.m_nLength,
                                 d.m_nLight, d.m_nShade,    d.m_nFeedStep};
       }),
       {0, 0, 100, 50, 100, 50, 1}},
      {"crystal", Make<CCrystalDlg>(), "結晶",
       {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057}},
       [](const Region& r) { return preview::Crystal(r, 10, 100, 10.0, true); },
       Members<CCrystalDlg>([](CCrystalDlg& d) {
         return std::vector<int>{d.m_nRadius, d.m_nLight, d.m_nShade, d.m_nType};
       }),
       {10, 100, 100, 0}},
      {"weave", Make<CWeaveDlg>(0), "縦横組織",
       {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057}},
       [](const Region& r) { return preview::Weave(r, 10, 100, 10.0, 5); },
       Members<CWeaveDlg>([](CWeaveDlg& d) {
         return std::vector<int>{d.m_nRadius, d.m_nLight, d.m_nShade, d.m_nPattern};
       }),
       {10, 100, 100, 0}},
      {"random triangles", RandomShapes(0), "ランダムな三角形", {{1066, 19, 240, 129, 1055}},
       [](const Region& r) { return preview::RandomShapeMosaic(r, 0, 32, 24); }, randomMembers, {129}},
      {"random quadrilaterals", RandomShapes(1), "ランダムな四角形", {{1066, 19, 240, 129, 1055}},
       [](const Region& r) { return preview::RandomShapeMosaic(r, 1, 32, 24); }, randomMembers, {129}},
      TileCase(0, "正三角形"),
      TileCase(1, "ひし形"),
      TileCase(2, "正六角形"),
      // The chocolate-bar filter: the template's layout, the region unprocessed.
      {"chocolate bar", Make<CMosaicDlg>(), "板チョコ",
       {{1066, 3, 300, 50, 1055},
        {1067, 3, 300, 40, 1056},
        {1068, 0, 20, 10, 1057},
        {1069, -255, 255, 50, 1061},
        {1070, 1, 10, 1, 1062, "1分の１"}},
       [](const Region& r) { return r; },
       Members<CMosaicDlg>([](CMosaicDlg& d) {
         // Gap Y comes from slider 1069, which runs from -255 to 255 and starts at 50; the
         // expected preview is the region itself.
         return std::vector<int>{d.m_nTileWidth, d.m_nTileLength, d.m_nGapX, d.m_nGapY, d.m_nShift, d.m_nFeed};
       }),
       {50, 40, 10, 50, 1, 0}},
  };
}

}  // namespace

// The 640 x 480 image is what the random-shape grid counts in DialogCases are worked out from.
TEST_F(EffectDialogTest, MosaicDialogsOpenWithTheirRangesStartsAndPreview) {
  OpenImage(640, 480);
  // Run is passed in so the shared checker can open each dialog inside this fixture.
  ExpectDialogsOpenAsDescribed(DialogCases(),
                               [this](CEffectPreviewDlg& dlg, const DialogAct& act) { return Run(dlg, act); });
}

// Option buttons repaint the preview with the option they choose, and a
// released slider with its new position.
TEST_F(EffectDialogTest, MosaicDialogOptionsChangeThePreview) {
  OpenImage(700, 520);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
    std::vector<int> clicks;
    // An id of 0 leaves every slider untouched, so the preview is checked at the start positions.
    std::pair<int, int> slider;  // id, position; id 0 for none
    PreviewOf preview;
  };
  // Each case clicks its buttons in order, optionally moves and releases one slider, then compares
  // the whole preview with the expected one.
  const Case cases[] = {
      {"double beads", Make<CBeadsDlg>(), {1060}, {1069, 4},
       [](const Region& r) { return preview::Beads(r, 10, 100, 10.0, 4, true); }},
      {"downward crystal", Make<CCrystalDlg>(), {IDC_CRYSTAL_DOWN}, {1066, 7},
       [](const Region& r) { return preview::Crystal(r, 7, 100, 10.0, false); }},
      // 編目１ at 陰影 33: the preview multiplies by the rounded reciprocal of 255.
      {"knit weave", Make<CWeaveDlg>(0), {kWeavePatternIds[8]}, {1068, 33},
       [](const Region& r) { return preview::Weave(r, 10, 100, 33 * 0.00392156862745098, 1); }},
      {"weave from above", Make<CWeaveDlg>(0), {kWeavePatternIds[2]}, {0, 0},
       [](const Region& r) { return preview::Weave(r, 10, 100, 10.0, 10); }},
      // 縦送り and 横 repaint through the same invalidation as the others.
      {"cylinder columns across", Make<CCylinderDlg>(), {IDC_RADIO2, IDC_CYLINDER_ROUND_ACROSS}, {0, 0},
       [](const Region& r) { return preview::Cylinder(r, 100, 50, 100, 5.0, true, 1, true); }},
      {"cylinder back to rows along", Make<CCylinderDlg>(),
       {IDC_RADIO2, IDC_CYLINDER_ROUND_ACROSS, IDC_RADIO1, IDC_CYLINDER_ROUND_ALONG}, {1070, 3},
       [](const Region& r) { return preview::Cylinder(r, 100, 50, 100, 5.0, false, 3, false); }},
  };
  for (const Case& c : cases) {
    // Names the failing case, since every case runs in this one test.
    SCOPED_TRACE(c.name);
    std::unique_ptr<CEffectPreviewDlg> dlg = c.make();
    Run(*dlg, [&](DialogDriver& d) {
      for (int id : c.clicks) {
        dlg->ClickDlgButton(id);
        // Settling after each click lets the repaint finish before the next click; the last
        // cylinder case depends on this, as later clicks undo earlier ones.
        d.Settle();
      }
      if (c.slider.first) {
        d.SetSlider(c.slider.first, c.slider.second);
        // The preview is compared only after the release, which is when the new slider position
        // repaints it.
        d.ReleaseSlider(c.slider.first);
      }
      EXPECT_REGION_EQ(c.preview(d.Source()), d.Preview());
      // Cancel ends the dialog; this test checks previews, not members.
      return ui::IDCANCEL;
    });
  }
}

// The profile values are written before any dialog opens, so every mode reads them when it starts.
TEST_F(EffectDialogTest, MosaicDialogModesTakeTheirStartsFromTheProfile) {
  OpenImage(500, 400);
  ui::WriteProfileInt("mosaic", "tile_width", 33);
  ui::WriteProfileInt("mosaic", "tile_length", 7);
  // 80 is above the slider's high end of 50, so mode 3 shows and hands back 50.
  ui::WriteProfileInt("mosaic", "zurashi_width", 80);  // beyond the slider: held at 50
  ui::WriteProfileInt("mosaic", "zurashi_length", 2);
  ui::WriteProfileInt("mosaic", "tile_depth", 6);
  ui::WriteProfileInt("mosaic", "tile_noutan", 40);
  struct Case {
    int mode;
    const char* caption;
    const char* gapXLabel;
    const char* gapYLabel;
    int gapXLow, gapXHigh, gapX, gapYLow, gapYHigh, gapY;
    bool gapsShown;
    PreviewOf preview;
  };
  // Modes 1 and 2 hide the gap controls and preview with zero gaps; modes 4 and 5 reuse the gap
  // sliders as height and shading, starting at tile_depth 6 and tile_noutan 40.
  const Case cases[] = {
      {1, "ノーマルモザイク", "横の隙間", "縦の隙間", 0, 0, 0, 0, 0, 0, false,
       [](const Region& r) { return preview::Mosaic(r, 1, 33, 7, 0, 0); }},
      {2, "横ずらしモザイク", "横の隙間", "縦の隙間", 0, 0, 0, 0, 0, 0, false,
       [](const Region& r) { return preview::Mosaic(r, 2, 33, 7, 0, 0); }},
      {3, "見えそうで見えないモザイク", "横の隙間", "縦の隙間", 0, 50, 50, 0, 50, 2, true,
       [](const Region& r) { return preview::Mosaic(r, 3, 33, 7, 50, 2); }},
      {4, "板チョコモザイク", "高さ", "濃淡", 1, 20, 6, 1, 100, 40, true,
       [](const Region& r) { return preview::Mosaic(r, 4, 33, 7, 6, 40); }},
      {5, "レンガモザイク", "高さ", "濃淡", 1, 20, 6, 1, 100, 40, true,
       [](const Region& r) { return preview::Mosaic(r, 5, 33, 7, 6, 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CMosaicDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      // The tile sliders keep the range 2 to 100 in every mode, and start at the profile's 33 and
      // 7.
      EXPECT_EQ(dlg.GetTrackbarMin(1066), 2);
      EXPECT_EQ(dlg.GetTrackbarMax(1067), 100);
      EXPECT_EQ(dlg.GetTrackbarPos(1066), 33);
      EXPECT_EQ(dlg.GetTrackbarPos(1067), 7);
      for (int id : {1068, 1069, 1057, 1061, IDC_MOSAIC_GAP_X_LABEL, IDC_MOSAIC_GAP_Y_LABEL})
        EXPECT_EQ(dlg.GetDlgItem(id)->isVisible(), c.gapsShown) << id;
      if (c.gapsShown) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MOSAIC_GAP_X_LABEL), c.gapXLabel);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MOSAIC_GAP_Y_LABEL), c.gapYLabel);
        EXPECT_EQ(dlg.GetTrackbarMin(1068), c.gapXLow);
        EXPECT_EQ(dlg.GetTrackbarMax(1068), c.gapXHigh);
        EXPECT_EQ(dlg.GetTrackbarPos(1068), c.gapX);
        EXPECT_EQ(dlg.GetTrackbarMin(1069), c.gapYLow);
        EXPECT_EQ(dlg.GetTrackbarMax(1069), c.gapYHigh);
        EXPECT_EQ(dlg.GetTrackbarPos(1069), c.gapY);
      }
      // The feed group is never shown.
      for (int id : {1059, 1060, 1070, 1062}) EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
      // The preview frame has the same 107 x 122 size in every mode.
      EXPECT_EQ(dlg.PreviewFrameSize(), CSize(107, 122));
      EXPECT_REGION_EQ(c.preview(d.Source()), d.Preview());
      return ui::IDOK;
    });
    // OK hands back the profile tile sizes; shift 1 and feed 0 come back the same in every mode.
    EXPECT_EQ(dlg.m_nTileWidth, 33);
    EXPECT_EQ(dlg.m_nTileLength, 7);
    EXPECT_EQ(dlg.m_nShift, 1);
    EXPECT_EQ(dlg.m_nFeed, 0);
  }
}

// Only modes 3 to 5 are listed, those with gap controls; tiles start at 10 x 10 and the gaps start
// at 4, or at 25 for the shading of modes 4 and 5.
TEST_F(EffectDialogTest, MosaicDialogModesStartFromTheirDefaultsWithoutProfileValues) {
  OpenImage(300, 300);
  const struct {
    int mode, gapX, gapY;
  } cases[] = {{3, 4, 4}, {4, 4, 25}, {5, 4, 25}};
  for (const auto& c : cases) {
    CMosaicDlg dlg;
    dlg.m_mode = c.mode;
    // The dialog is closed with OK at once, so the members hold the start values unchanged.
    Run(dlg, [&](DialogDriver&) { return ui::IDOK; });
    EXPECT_EQ(dlg.m_nTileWidth, 10) << c.mode;
    EXPECT_EQ(dlg.m_nTileLength, 10) << c.mode;
    EXPECT_EQ(dlg.m_nGapX, c.gapX) << c.mode;
    EXPECT_EQ(dlg.m_nGapY, c.gapY) << c.mode;
  }
}
