// The glass, light, texture and art commands against their documented
// engine calls: angles in radians, gloss as 80 minus the slider, the
// light's colour bytes in order, the molten-metal sequence with its kernel
// written out, the Japanese-paper sequence, and the progress ranges.
#include "effects/dialogs/CSprayEffectDlg.h"
#include "platform/ui/Profile.h"
#include "tests/effects/commands/EffectCommandFixture.h"

namespace {

double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

// The spray dialog opened in the mode of the caption; its radius is set.
std::function<void(ui::DialogControls&)> InSprayMode(std::string caption, int radius) {
  return [caption, radius](ui::DialogControls& d) {
    auto& dlg = dynamic_cast<CSprayEffectDlg&>(d);
    EXPECT_EQ(dlg.GetWindowText(), caption);
    EXPECT_EQ(dlg.GetTrackbarMax(1066), 300);
    d.SetTrackbarPos(1066, radius);
  };
}

// The smoothing kernel of molten metal, rows top to bottom.
constexpr short kPyramid[121] = {
    1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1,  //
    2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2,  //
    2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2,  //
    3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3,  //
    3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3,  //
    3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3,  //
    3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3,  //
    3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3,  //
    2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2,  //
    2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2,  //
    1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1,
};

// The molten-metal sequence: the pixels to the over layer, smoothed
// `passes` times, to the base layer, then the metal curve.
std::function<void(CQvImage&)> Molten(int passes, int depth, bool grey) {
  return [=](CQvImage& img) {
    img.SnapshotOver();
    for (int i = 0; i < passes; ++i) img.ConvolveOver(kPyramid, 11, 472);
    img.OverToBase();
    img.FreeOver();
    if (grey) img.MetalGray(depth);
    else img.MetalColor(depth);
    img.FreeBase();
  };
}

}  // namespace

TEST_F(EffectCommandTest, GlassLightArtCommandsMatchTheirEngineCalls) {
  // 61 x 47: the diagonal is 77, so the light's size starts at 3 and its
  // spread at 38, the centre at (30, 23); the roughness runs 2 .. 6.
  const int h = 47;
  const EngineCase cases[] = {
      {32866, "絵画", 2, 155, nullptr, [](CQvImage& img) { img.PaintArt(3, 24); }},
      {32866, "絵画", 2, 155, SetControls({{1066, 2}, {1067, 3}}), [](CQvImage& img) { img.PaintArt(2, 3); }},
      {32867, "ガラス効果", 2, 156, SetControls({{1066, 7}, {1067, 4}}), [](CQvImage& img) { img.GlassEffect(7, 4); }},
      {32867, "ガラス効果", 2, 156, SetControls({{1066, 5}}, {1060}), [](CQvImage& img) { img.GlassEffect2(5, 10); }},
      {32867, "ガラス効果", 2, 156, SetControls({{1067, 3}}, {1061}), [](CQvImage& img) { img.GlassEffect3(10, 3); }},
      // The spray dialog in its glass modes, 半径 2 .. 300 from 10.
      {32912, "カットガラス（縦横）", 2, 175, InSprayMode("カットガラス（縦横）", 10),
       [](CQvImage& img) { img.CutGlass(10); }},
      {32913, "ブロックガラス", 2, 175, InSprayMode("ブロックガラス", 7), [](CQvImage& img) { img.BlockGlass(7); }},
      {33004, "カットガラス（水平）", 2, 175, InSprayMode("カットガラス（水平）", 4),
       [](CQvImage& img) { img.CutGlassHorizontal(4); }},
      {33005, "カットガラス（垂直）", 2, 175, InSprayMode("カットガラス（垂直）", 23),
       [](CQvImage& img) { img.CutGlassVertical(23); }},
      {32868, "光の拡散（ライン）", 2, 157, SetControls({{1066, 9}, {1067, 30}, {1068, 180}}),
       [](CQvImage& img) { img.LightLine(9, Radians(30), 180); }},
      {32868, "光の拡散（ライン）", 2, 157, SetControls({{1066, 4}, {1067, -90}, {1068, 100}}),
       [](CQvImage& img) { img.LightLine(4, -3.14159265358979 * 90 / 180, 100); }},
      {32869, "光の拡散（クロス）", 2, 158, SetControls({{1066, 6}, {1069, 150}}),
       [](CQvImage& img) { img.LightCross(6, Radians(45), Radians(-45), 150); }},
      {32870, "光の拡散（スノー）", 2, 159, SetControls({{1066, 7}, {1068, 60}, {1070, 200}}),
       [](CQvImage& img) { img.LightSnow(7, Radians(-30), Radians(60), Radians(90), 200); }},
      {32871, "光の拡散（クラウド）", 2, 160, SetControls({{1066, 5}, {1067, 210}}),
       [](CQvImage& img) { img.LightCloud(5, 210); }},
      // 幅 10 and 長さ 5 give 40 x 20; 長さ 5 re-ranges the centre Y to 5 .. 15.
      {32872, "四角錘", 2, 161, SetControls({{1066, 10}, {1067, 5}, {1068, 25}}),
       [](CQvImage& img) { img.GlassPyramid(40, 20, 25, 15); }},
      {32909, "光源を追加（球体）", 2, 174, nullptr,
       [](CQvImage& img) { img.AddLightSphere(30, 23, 38, 3, 255, 255, 255); }},
      {32910, "光源を追加（クロスレーザー）", 2, 174, SetControls({{1066, 5}, {1067, 20}}),
       [](CQvImage& img) { img.AddLightCrossLaser(30, 23, 20, 5, 255, 255, 255); }},
      {32914, "金属（グレー）", 3, 176, nullptr, [](CQvImage& img) { img.MetalGray(70); }},
      {32914, "金属（グレー）", 3, 176, SetControls({{1066, 70}}), [](CQvImage& img) { img.MetalGray(10); }},
      {32922, "金属（カラー）", 2, 176, SetControls({{1066, 33}}), [](CQvImage& img) { img.MetalColor(47); }},
      {32919, "イラスト", 3, 177, SetControls({{1066, 100}, {1067, 45}}), [](CQvImage& img) { img.Illustration(35, 100); }},
      {32917, "溶けた金属（グレー）", 0, 177, nullptr, Molten(1, 70, true), 4 * h},
      {32917, "溶けた金属（グレー）", 0, 177, SetControls({{1066, 5}, {1067, 40}}), Molten(5, 40, true), 8 * h},
      {32918, "溶けた金属（カラー）", 0, 177, nullptr, Molten(1, 70, false), 3 * h},
      {32918, "溶けた金属（カラー）", 0, 177, SetControls({{1066, 5}, {1067, 70}}), Molten(5, 10, false), 7 * h},
      {32936, "和紙", 0, 181, SetControls({{1066, 2}, {1067, 12}, {1068, 5}}),
       [](CQvImage& img) {
         img.BackupPixels();
         img.Spray(5);
         img.BackupPixels();
         img.PaintArt(2, 12);
         img.FreeBase();
       },
       7 * h},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(61, h, c.id);
    ExpectCommandMatchesEngine(c);
  }
}

// A colour stored for a light reaches the engine as red, green, blue; the
// frame-less picture (only a base layer) gives molten metal nothing to
// smooth, so the command does nothing at all.
TEST_F(EffectCommandTest, LightColourBytesAndMoltenMetalWithoutPixels) {
  ui::WriteProfileInt("color", "Light1_kyu", 0x0000FF);
  OpenPicture(40, 30, 2);
  ExpectCommandMatchesEngine({32909, "光源を追加（球体）", 2, 174, SetControls({{1066, 4}, {1067, 30}}),
                              [](CQvImage& img) { img.AddLightSphere(20, 15, 30, 4, 255, 0, 0); }});

  delete doc->m_pImage;
  doc->m_pImage = new CQvImage(20, 20, 10, 200, 90);
  const int step = doc->m_nHistoryLast;
  for (UINT id : {32917u, 32918u}) {
    AnswerDialog(177, nullptr);
    Dispatch(id);
  }
  EXPECT_EQ(dialogsShown, 1);  // the light's dialog above only
  EXPECT_EQ(doc->m_nHistoryLast, step);
  EXPECT_EQ(doc->m_pImage->pixels, nullptr);
}
