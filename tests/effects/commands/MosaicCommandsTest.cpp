// The mosaic commands against their documented engine calls, the
// random-shape commands' fineness range, cell counts and progress range, and
// the menu item without a command.
#include "effects/dialogs/CRandomShapeMosaicDlg.h"
#include "res/effects/CylinderTemplate.h"
#include "res/effects/WeaveTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"

using namespace res::effects;

TEST_F(EffectCommandTest, MosaicCommandsMatchTheirEngineCalls) {
  const EngineCase cases[] = {
      // The one shade value raises the lit bevels and lowers the shaded ones:
      // at -40 light and shadow swap sides.
      {32858, "板チョコ", 2, 150, SetControls({{1066, 9}, {1067, 7}, {1068, 3}, {1069, -40}}),
       [](CQvImage& img) { img.MosaicChocolate(9, 7, 3, -40, -40, 1); }},
      {32859, "ビーズ", 2, 148, nullptr, [](CQvImage& img) { img.MosaicBeadsAlt(10, 100, 10.0, 0); }},
      {32859, "ビーズ", 2, 148, SetControls({{1066, 4}, {1067, 30}, {1068, 25}, {1069, 3}}, {1060}),
       [](CQvImage& img) { img.MosaicBeads(4, 30, 2.5, 3); }},
      {32860, "円形", 3, 149, SetControls({{1066, 5}, {1067, 2}}), [](CQvImage& img) { img.MosaicCircle(5, 2); }},
      {32861, "円筒", 2, 151, SetControls({{1066, 9}, {1067, 6}, {1069, 70}}),
       [](CQvImage& img) { img.MosaicCylinder(9, 6, 100, 7.0, false, 1); }},
      {32861, "円筒", 2, 151,
       SetControls({{1066, 8}, {1067, 11}, {1068, 20}, {1070, 3}}, {IDC_RADIO2, IDC_CYLINDER_ROUND_ACROSS}),
       [](CQvImage& img) { img.MosaicCylinderAlt(8, 11, 20, 5.0, true, 3); }},
      {32862, "結晶", 2, 152, SetControls({{1066, 4}}), [](CQvImage& img) { img.MosaicCrystal(4, 100, 10.0); }},
      {32862, "結晶", 2, 152, SetControls({{1066, 5}, {1068, 255}}, {1061}),
       [](CQvImage& img) { img.MosaicCrystalAlt(5, 100, 25.5); }},
      {32864, "縦横組織", 2, 154, SetControls({{1066, 4}}), [](CQvImage& img) { img.MosaicWeave(4, 100, 10.0, 5); }},
      // 編目１ at 陰影 100 hands the engine 100 / 255.
      {32864, "縦横組織", 2, 154, SetControls({{1066, 3}, {1067, 50}}, {kWeavePatternIds[8]}),
       [](CQvImage& img) { img.MosaicWeave(3, 50, 100.0 / 255, 1); }},
      {32864, "縦横組織", 2, 154, SetControls({{1066, 3}}, {kWeavePatternIds[3]}),
       [](CQvImage& img) { img.MosaicWeave(3, 100, 10.0, 9); }},
      // 61 x 47: 細かさ 1 .. 23; 20 columns, 20 x 47 / 61 = 15 rows.
      {32940, "ランダムな三角形", 0, 182, SetControls({{1066, 20}}),
       [](CQvImage& img) { img.MosaicRandomTriangles(20, 15); }, 15 * 20 + 47},
      {32941, "ランダムな四角形", 0, 182, SetControls({{1066, 20}}),
       [](CQvImage& img) { img.MosaicRandomSquares(20, 15); }, 15 * 20 + 47},
      {32957, "正三角形", 2, 186, SetControls({{1066, 7}}), [](CQvImage& img) { img.MosaicTriangles(7); }},
      {32958, "ひし形", 2, 186, SetControls({{1066, 6}}), [](CQvImage& img) { img.MosaicRhombuses(6); }},
      {32959, "正六角形", 2, 186, SetControls({{1066, 5}}), [](CQvImage& img) { img.MosaicHexagons(5); }},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(61, 47, c.id);
    ExpectCommandMatchesEngine(c);
  }
}

// The fineness slider runs from a 25th to a half of the shorter side; the
// engine gets the fineness as its columns and fineness x height / width as
// its rows. Counts of 0 (a shorter side under 25 pixels, a very wide
// picture) are raised to 1, the rows following the raised columns, and the
// progress range (rows x columns + height) follows the counts.
TEST_F(EffectCommandTest, RandomShapeFinenessRangeCellsAndProgress) {
  const struct {
    int width, height, low, high, fineness, columns, rows, range;
  } cases[] = {
      {640, 480, 19, 240, 20, 20, 15, 780},
      {48, 100, 1, 24, 1, 1, 2, 102},
      {20, 20, 0, 10, 0, 1, 1, 21},
      {1000, 20, 0, 10, 2, 2, 1, 22},
      {20, 400, 0, 10, 0, 1, 20, 420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    OpenPicture(c.width, c.height, 3);
    const auto set = [&](ui::DialogControls& controls) {
      auto& dlg = dynamic_cast<CRandomShapeMosaicDlg&>(controls);
      EXPECT_EQ(dlg.GetTrackbarMin(1066), c.low);
      EXPECT_EQ(dlg.GetTrackbarMax(1066), c.high);
      EXPECT_EQ(dlg.GetTrackbarPos(1066), (c.low + c.high) / 2);
      EXPECT_EQ(dlg.m_nImageWidth, c.width);
      EXPECT_EQ(dlg.m_nImageHeight, c.height);
      dlg.SetTrackbarPos(1066, c.fineness);
    };
    const int columns = c.columns, rows = c.rows;
    ExpectCommandMatchesEngine({32940, "ランダムな三角形", 0, 182, set,
                                [=](CQvImage& img) { img.MosaicRandomTriangles(columns, rows); }, c.range});
  }
}

TEST_F(EffectCommandTest, DiagonalWeaveItemDoesNothing) {
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  Dispatch(32863);
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  EXPECT_TRUE(host.log.empty());
}
