// The blind, button, frame and pattern commands against their documented
// engine calls: the shade sliders times 0.1, the radius over the spacing as
// the ratio, the honeycombs' radius as the cell size with 1.1 and the light
// at the centre whatever the hidden sliders hold, colours as red, green,
// blue, and the two history texts that close with a narrow parenthesis.
#include "platform/ui/Profile.h"
#include "tests/effects/commands/EffectCommandFixture.h"

TEST_F(EffectCommandTest, BlindButtonFrameCommandsMatchTheirEngineCalls) {
  // 61 x 47: the button's height and the frame's width run 0 .. 23 and
  // start at 4 and 2.
  ui::WriteProfileInt("color", "Light1_gaku", 0x00FF0000);  // pure blue
  const EngineCase cases[] = {
      {32930, "ブラインド（縦方向）", 2, 179, nullptr, [](CQvImage& img) { img.BlindsVertical(30, 3.0); }},
      {32930, "ブラインド（縦方向）", 2, 179, SetControls({{1066, 17}, {1067, -90}, {1068, 200}}),
       [](CQvImage& img) { img.BlindsVertical(17, -90 * 0.1); }},
      {32931, "ブラインド（横方向）", 2, 179, SetControls({{1066, 12}, {1067, 55}}),
       [](CQvImage& img) { img.BlindsHorizontal(12, 55 * 0.1); }},
      {32932, "ブラインド（左斜め)", 2, 179, SetControls({{1067, -187}}),
       [](CQvImage& img) { img.BlindsLeftDiagonal(30, -187 * 0.1); }},
      {32933, "ブラインド（右斜め)", 2, 179, SetControls({{1066, 150}, {1067, 255}}),
       [](CQvImage& img) { img.BlindsRightDiagonal(150, 25.5); }},
      {32937, "ブラインド（縦横）", 2, 179, SetControls({{1067, 30}, {1068, -30}}),
       [](CQvImage& img) { img.BlindsCross(30, 3.0, -3.0); }},
      {32938, "ブラインド（両斜め）", 2, 179, SetControls({{1066, 10}, {1067, -43}, {1068, -255}}),
       [](CQvImage& img) { img.BlindsBothDiagonals(10, -43 * 0.1, -25.5); }},
      {32934, "ボタン", 2, 180, nullptr, [](CQvImage& img) { img.ButtonRelief(4, 128, 128); }},
      {32934, "ボタン", 2, 180, SetControls({{1066, 10}, {1067, -60}, {1068, 255}}),
       [](CQvImage& img) { img.ButtonRelief(10, -60, 255); }},
      {32935, "額縁", 2, 174, SetControls({{1066, 10}}), [](CQvImage& img) { img.PictureFrame(10, 0, 0, 255); }},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(61, 47, c.id);
    ExpectCommandMatchesEngine(c);
  }
}

TEST_F(EffectCommandTest, PatternCommandsMatchTheirEngineCalls) {
  ui::WriteProfileInt("color", "CircleNew", 0x00336699);
  // The honeycombs' hidden spacing and light position are moved too: the
  // engine gets the radius, 1.1 and the centre all the same.
  const auto honeycomb = SetControls({{1066, 7}, {1067, 30}, {1068, 80}, {1069, 3}, {1070, 4}});
  const EngineCase cases[] = {
      {32960, "円板", 2, 185, SetControls({{1066, 20}, {1067, 10}}),
       [](CQvImage& img) { img.PatternDisc(20, 0.5, 0x99, 0x66, 0x33); }},
      {32960, "円板", 2, 185, SetControls({{1066, 20}, {1067, 18}}),
       [](CQvImage& img) { img.PatternDisc(20, 0.9, 0x99, 0x66, 0x33); }},
      {32961, "球", 2, 185, SetControls({{1066, 15}, {1067, 9}, {1068, 20}, {1069, 7}, {1070, 3}}),
       [](CQvImage& img) { img.PatternSphere(15, 7, 20, 0.6, 0x99, 0x66, 0x33, 3); }},
      {32962, "丸く盛上げる", 2, 185, SetControls({{1066, 12}, {1067, 11}, {1068, 30}, {1069, 2}}),
       [](CQvImage& img) { img.PatternRaised(12, 2, 30, 11.0 / 12); }},
      {32963, "柄入りの球", 2, 185, SetControls({{1070, 6}}),
       [](CQvImage& img) { img.PatternedSphere(20, 5, 50, 0.8, 0x99, 0x66, 0x33, 6); }},
      {32964, "柄入りの円板", 2, 185, SetControls({{1066, 9}, {1067, 5}}),
       [](CQvImage& img) { img.PatternedDisc(9, 5.0 / 9, 0x99, 0x66, 0x33); }},
      {32965, "蜂の巣", 2, 185, honeycomb,
       [](CQvImage& img) { img.PatternSphere(30, 3, 80, 1.1, 0x99, 0x66, 0x33, 0); }},
      {32966, "柄入りの蜂の巣", 2, 185, honeycomb,
       [](CQvImage& img) { img.PatternedSphere(30, 3, 80, 1.1, 0x99, 0x66, 0x33, 0); }},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(61, 47, c.id);
    ExpectCommandMatchesEngine(c);
  }
}
