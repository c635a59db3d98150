// The spray-dialog, spray-move, edge, pile and random-tile commands against
// their documented engine calls.
#include "tests/effects/commands/EffectCommandFixture.h"

#include "effects/dialogs/CSprayMoveDlg.h"
#include "platform/ui/Profile.h"

namespace {

// Dialog template numbers handed to each case; the edge commands 33019 and 33020 pass 0 with no
// answer function because they open no dialog.
constexpr int kSprayTemplate = 175;
constexpr int kSprayMoveTemplate = 191;
constexpr int kPileTemplate = 195;

// Dialog answers: slider 1066 (and 1067) at the given positions.
std::function<void(ui::DialogControls&)> Sliders(int first, int second = 0) {
  // The answer captures both positions by value, so one Sliders result can be kept in a case table
  // and run later.
  return [first, second](ui::DialogControls& d) {
    d.SetTrackbarPos(1066, first);
    // A zero second position leaves slider 1067 untouched, so Sliders(8, 0) answers exactly like
    // Sliders(8); negative seconds such as -30 are still set.
    if (second) d.SetTrackbarPos(1067, second);
  };
}

}  // namespace

TEST_F(EffectCommandTest, SprayDialogCommandsMatchTheirEngineCalls) {
  const int t = kSprayTemplate;
  // Each row gives the command id, its menu text, a mode value, the template, the dialog answer
  // and the engine call expected to produce the same pixels; 32998's trailing 7 + 5 is the open
  // picture's width plus height, and rows that omit it take the field's default.
  const EngineCase cases[] = {
      {32911, "スプレー（均等）", 2, t, Sliders(7), [](CQvImage& i) { i.Spray(7); }},
      {32989, "砂絵", 2, t, Sliders(9), [](CQvImage& i) { i.SandPainting(9); }},
      {32990, "スプレー（水平）", 2, t, Sliders(5), [](CQvImage& i) { i.SprayHorizontal(5); }},
      {32991, "スプレー（垂直）", 2, t, Sliders(5), [](CQvImage& i) { i.SprayVertical(5); }},
      {32992, "スプレー（右上がり）", 2, t, Sliders(6), [](CQvImage& i) { i.SprayUpRight(6); }},
      {32993, "スプレー（左上がり）", 2, t, Sliders(6), [](CQvImage& i) { i.SprayUpLeft(6); }},
      {32994, "スプレー（任意の角度）", 2, t, Sliders(8, -30), [](CQvImage& i) { i.SprayAngle(8, -30); }},
      {32997, "ライン（水平）", 2, t, Sliders(4), [](CQvImage& i) { i.RandomLinesHorizontal(4, 1); }},
      {32998, "ライン（垂直）", 2, t, Sliders(4), [](CQvImage& i) { i.RandomLinesVertical(4, 1); }, 7 + 5},
      {33000, "油絵", 2, t, Sliders(2, 7), [](CQvImage& i) { i.OilPainting(2, 7); }},
      {33001, "ランダム（横）", 2, t, Sliders(5, 2), [](CQvImage& i) { i.RandomLinesHorizontal(5, 2); }},
      {33002, "ランダム（縦）", 2, t, Sliders(5, 3), [](CQvImage& i) { i.RandomLinesVertical(5, 3); }},
      {33017, "ノイズ（全面カラー）", 2, t, Sliders(30), [](CQvImage& i) { i.FullNoiseColor(30); }},
      {33018, "ノイズ（全面グレー）", 2, t, Sliders(30), [](CQvImage& i) { i.FullNoiseGray(30); }},
      {33019, "エッジ（黒ベース）", 2, 0, nullptr, [](CQvImage& i) { i.EdgesBlackBase(); }},
      {33020, "エッジ（白ベース）", 2, 0, nullptr, [](CQvImage& i) { i.EdgesWhiteBase(); }},
      {33021, "エッジ（濃淡で描く）", 2, t, Sliders(20, -90), [](CQvImage& i) { i.EdgesShaded(20, -90); }},
      {33062, "パール", 9, t, Sliders(3), [](CQvImage& i) { i.Pearl(3); }},
      {33063, "もやをかける", 9, t, Sliders(3), [](CQvImage& i) { i.Haze(3); }},
      {33064, "くすませる", 9, t, Sliders(3), [](CQvImage& i) { i.Dull(3); }},
      {33065, "ほんのり光る", 9, t, Sliders(3), [](CQvImage& i) { i.SoftGlow(3); }},
      {33067, "スプレー（輪郭）", 2, t, Sliders(6, 4), [](CQvImage& i) { i.SprayOutline(6, 4); }},
      {33068, "エッジ（カラーで描く）", 2, t, Sliders(40), [](CQvImage& i) { i.EdgesColor(40); }},
      {33069, "スプレー（白く）", 2, t, Sliders(6), [](CQvImage& i) { i.SprayWhite(6); }},
  };
  // Opening a 7 x 5 picture inside the loop gives each case its own picture instead of one already
  // changed by the previous command.
  for (const EngineCase& c : cases) {
    OpenPicture(7, 5, c.id);
    ExpectCommandMatchesEngine(c);
  }
  // A single-slider mode hands back 0 for the hidden second slider.
  OpenPicture(3, 2);
  ExpectCommandMatchesEngine({32911, "スプレー（均等）", 2, t, Sliders(2), [](CQvImage& i) { i.Spray(2); }});
}

// The three colour modes take the colour stored under their key.
TEST_F(EffectCommandTest, ColourSprayCommandsPassTheDialogsColour) {
  // Two different colours under the two keys make the test fail if 33047 and 33048 read each
  // other's key.
  ui::WriteProfileInt("color", "sand2_color", 0x00123456);
  ui::WriteProfileInt("color", "sand3_color", 0x00654321);
  ExpectCommandMatchesEngine({33047, "砂絵（単一色・白ベース）", 2, kSprayTemplate, Sliders(4),
                              [](CQvImage& i) { i.SandPaintingWhiteBase(4, 0x00123456); }});
  ExpectCommandMatchesEngine({33048, "砂絵（単一色・黒ベース）", 2, kSprayTemplate, Sliders(4),
                              [](CQvImage& i) { i.SandPaintingBlackBase(4, 0x00654321); }});
  ui::WriteProfileInt("color", "edge_color", 0x000000FF);  // pure red
  ExpectCommandMatchesEngine({33022, "エッジ（指定色で描く）", 2, kSprayTemplate, Sliders(10),
                              [](CQvImage& i) { i.EdgesInColor(10, 0x000000FF); }});
}

TEST_F(EffectCommandTest, SprayMoveCallsTheOperationOfItsDirection) {
  using Call = std::function<void(CQvImage&)>;
  // Only direction 5 takes the centre point; directions 0 to 4 take the radius alone.
  const Call calls[6] = {
      [](CQvImage& i) { i.SprayMove0(9); }, [](CQvImage& i) { i.SprayMove1(9); },
      [](CQvImage& i) { i.SprayMove2(9); }, [](CQvImage& i) { i.SprayMove3(9); },
      [](CQvImage& i) { i.SprayMove4(9); }, [](CQvImage& i) { i.SprayMove5(9, 2, -3); },
  };
  for (int direction = 0; direction < 6; ++direction) {
    OpenPicture(9, 6, direction);
    ExpectCommandMatchesEngine({32996, "スプレー（移動）", 2, kSprayMoveTemplate,
                                [direction](ui::DialogControls& d) {
                                  // A dynamic_cast on a reference throws std::bad_cast if template
                                  // 191 did not open a CSprayMoveDlg, so a wrong dialog fails
                                  // loudly.
                                  auto& dlg = dynamic_cast<CSprayMoveDlg&>(d);
                                  dlg.SetCurSel(1214, direction);
                                  // The centre (2, -3) is set for every direction, but only
                                  // direction 5's expected call uses it, so the other five must
                                  // ignore it.
                                  dlg.m_ptCenter = CPoint(2, -3);
                                  d.SetTrackbarPos(1066, 9);
                                },
                                calls[direction]});
  }
}

TEST_F(EffectCommandTest, SprayCommandsCancelledKeepTheRedoStepsAndTheStoredRadius) {
  // A stored radius of 33 that differs from the slider's 50 shows whether either run writes
  // "spray"/"delta".
  ui::WriteProfileInt("spray", "delta", 33);
  // Three edge commands followed by two undos leave two redo steps that a cancelled command must
  // not discard.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Dispatch(33019));
  ASSERT_TRUE(Dispatch(32885));  // undo
  ASSERT_TRUE(Dispatch(32885));
  // History end and position are captured after the undos, so the checks below compare against a
  // state that still has redo steps.
  const int last = doc->m_nHistoryLast, position = doc->m_nHistoryPos;
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  // A cancelled dialog must return with history, pixels and the stored radius as they were.
  AnswerDialog(kSprayTemplate, Sliders(50), ui::IDCANCEL);
  ASSERT_TRUE(Dispatch(32911));
  EXPECT_EQ(doc->m_nHistoryLast, last);
  EXPECT_EQ(doc->m_nHistoryPos, position);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  // An even spray that runs does not store its radius either.
  AnswerDialog(kSprayTemplate, Sliders(50));
  ASSERT_TRUE(Dispatch(32911));
  EXPECT_EQ(ui::GetProfileInt("spray", "delta", 0), 33);
}

namespace {

using PileRoutine = void (CQvImage::*)(int, double, int, int);

// One row per command id: the two routines picked by the gloss choice, whether the tile slider
// layout applies, and whether the vertical trailing value (9 + 7) is expected.
struct PileRow {
  UINT id;
  const char* text;
  PileRoutine withGloss;
  PileRoutine withoutGloss;
  bool randomTile;
  bool vertical;
};

// Each direction brightens towards the side it names.
const PileRow kPileRows[] = {
    {33003, "パイル（左から右へ）", &CQvImage::PileHorizontalAlt, &CQvImage::PileHorizontal, false, false},
    {33008, "パイル（右から左へ）", &CQvImage::PileHorizontal, &CQvImage::PileHorizontalAlt, false, false},
    {33009, "パイル（上から下へ）", &CQvImage::PileVerticalAlt, &CQvImage::PileVertical, false, true},
    {33010, "パイル（下から上へ）", &CQvImage::PileVertical, &CQvImage::PileVerticalAlt, false, true},
    {33011, "ランダムタイル（左から右へ）", &CQvImage::PileHorizontalAlt, &CQvImage::PileHorizontal, true, false},
    {33012, "ランダムタイル（右から左へ）", &CQvImage::PileHorizontal, &CQvImage::PileHorizontalAlt, true, false},
    {33013, "ランダムタイル（上から下へ）", &CQvImage::PileVerticalAlt, &CQvImage::PileVertical, true, true},
    {33014, "ランダムタイル（下から上へ）", &CQvImage::PileVertical, &CQvImage::PileVerticalAlt, true, true},
    {33052, "明るさパイル（左から右へ）", &CQvImage::BrightnessPileHorizontalAlt, &CQvImage::BrightnessPileHorizontal,
     false, false},
    {33053, "明るさパイル（右から左へ）", &CQvImage::BrightnessPileHorizontal, &CQvImage::BrightnessPileHorizontalAlt,
     false, false},
    {33054, "明るさパイル（上から下へ）", &CQvImage::BrightnessPileVertical, &CQvImage::BrightnessPileVerticalAlt,
     false, true},
    {33055, "明るさパイル（下から上へ）", &CQvImage::BrightnessPileVerticalAlt, &CQvImage::BrightnessPileVertical,
     false, true},
};

}  // namespace

// Twelve directions by two gloss choices: the routine, and the arguments
// (length, the 明暗 slider x 0.1, the band: 1 or the tile's second slider,
// 1 with gloss and 0 without).
TEST_F(EffectCommandTest, PileCommandsCallTheRoutineOfTheirDirectionAndGloss) {
  for (const PileRow& row : kPileRows)
    for (int gloss : {0, 1}) {
      // The command id is row.id plus the gloss offset, for example 33003 and 33004; offset 0
      // expects withGloss with a last argument of 1, offset 1 expects withoutGloss with 0.
      OpenPicture(9, 7, row.id + gloss);
      const PileRoutine routine = gloss == 0 ? row.withGloss : row.withoutGloss;
      // Worked step: a pile reads its 明暗 from slider 1067 at 23, giving 2.3; a random tile reads
      // it from slider 1068 at 37, giving 3.7.
      const double step = (row.randomTile ? 37 : 23) * 0.1;
      const int band = row.randomTile ? 3 : 1;
      ExpectCommandMatchesEngine(
          {row.id, row.text, 2, kPileTemplate,
           [gloss, band](ui::DialogControls& d) {
             d.SetTrackbarPos(1066, 6);
             // Slider 1067 doubles as the pile's 明暗 (23, with band 1) and the tile's band (3), so
             // both layouts are answered by one function.
             d.SetTrackbarPos(1067, band == 1 ? 23 : band);
             d.SetTrackbarPos(1068, 37);
             // Button 1059 is checked for offset 0 and button 1060 for offset 1, matching the
             // routine chosen above.
             d.CheckDlgButton(gloss == 0 ? 1059 : 1060, 1);
           },
           [=](CQvImage& i) { (i.*routine)(6, step, band, gloss == 0 ? 1 : 0); },
           row.vertical ? 9 + 7 : 0});
    }
}
