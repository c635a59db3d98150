// The printed-matter, colour-filter, hue-gradation, gradation, fade-out and
// gaussian commands against their documented engine calls; the stored
// colours of the colour-chooser commands; cancelling; the ordered dither's
// matrix on a uniform grey; the switch to 1:1 after the prints.
#include <algorithm>

#include "effects/dialogs/CColorFilterDlg.h"
#include "res/EffectCommandResources.h"
#include "res/effects/ColorFilterTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"

using namespace res::effects;

namespace {

constexpr int kColorFilterDialog = 187;
constexpr int kHueFilterDialog = 188;
constexpr int kHueGradationDialog = 190;
constexpr int kBlurDialog = 137;

const int kMatrix[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

std::function<void(ui::DialogControls&)> Sliders(std::vector<std::pair<int, int>> positions,
                                                 std::vector<int> clicks = {}) {
  return [positions, clicks](ui::DialogControls& d) {
    for (int id : clicks) d.ClickDlgButton(id);
    for (const auto& [id, position] : positions) d.SetTrackbarPos(id, position);
  };
}

}  // namespace

// On a 64 x 48 picture: the middle is (32, 24), the corners (63, 0) bottom
// right, (0, 0) bottom left, (63, 47) top right, (0, 47) top left. The
// gradation colours stored as "ColorGra1" (first) and "ColorGra2" (second);
// the two-colour filter's keys left empty (white and blue).
TEST_F(EffectCommandTest, PrintFilterGradationAndFadeCommandsMatchTheirEngineCalls) {
  constexpr COLORREF kFirst = 0xF0E0D0, kSecond = 0x203040, kInk = 0x3366CC;
  ui::WriteProfileInt("color", "ColorGra1", static_cast<int>(kFirst));
  ui::WriteProfileInt("color", "ColorGra2", static_cast<int>(kSecond));
  const auto black = Sliders({}, {IDC_BLACK_BASE});
  const EngineCase cases[] = {
      {32924, "モノクロの印刷物（組織的）", 2, 0, nullptr, [](CQvImage& i) { i.OrderedDitherMono(kMatrix, 4); }},
      {32925, "カラーの印刷物（組織的）", 2, 0, nullptr, [](CQvImage& i) { i.OrderedDitherColor(kMatrix, 4); }},
      {32926, "モノクロの印刷物（誤差拡散）", 2, 0, nullptr, [](CQvImage& i) { i.ErrorDiffusionMono(); }},
      {32927, "カラーの印刷物（誤差拡散）", 4, 0, nullptr, [](CQvImage& i) { i.ErrorDiffusionColor(); }},
      {32928, "カラーの印刷物（３値化）", 4, 0, nullptr, [](CQvImage& i) { i.ThreeLevelColor(); }},
      {32929, "モノクロの印刷物（３値化）", 2, 0, nullptr, [](CQvImage& i) { i.ThreeLevelMono(); }},
      {33049, "単一色の印刷物（組織的）", 2, 0, nullptr,
       [](CQvImage& i) { i.PrintSingleColorOrdered(kMatrix, 4, kInk); }, 0, true},
      {33050, "単一色の印刷物（誤差拡散）", 2, 0, nullptr, [](CQvImage& i) { i.PrintSingleColorDiffusion(kInk); }, 0,
       true},
      {33051, "単一色の印刷物（３値化）", 2, 0, nullptr, [](CQvImage& i) { i.PrintSingleColorThreeLevel(kInk); }, 0,
       true},
      // The ink is the second colour, the paper the first.
      {33059, "２色の印刷物（組織的）", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.PrintTwoColorOrdered(kMatrix, 4, kSecond, kFirst); }},
      {33060, "２色の印刷物（誤差拡散）", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.PrintTwoColorDiffusion(kSecond, kFirst); }},
      {33061, "２色の印刷物（３値化）", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.PrintTwoColorThreeLevel(kSecond, kFirst); }},
      // A fresh profile's white and blue: the six bytes 255, 255, 255, 0, 0, 255.
      {32972, "カラーフィルタ（２色指定）", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.TwoColorFilter(255, 255, 255, 0, 0, 255); }},
      // -180 is handed over as its low word, 0xFF4C.
      {32981, "カラーフィルタ（単一色相）", 2, kHueFilterDialog, Sliders({{IDC_SLIDER1, -180}}),
       [](CQvImage& i) { i.SingleHueFilter(static_cast<short>(0xFF4C)); }},
      {33039, "ストライプ（水平）", 2, 0, nullptr, [](CQvImage& i) { i.ColorStripesHorizontal(kInk); }, 0, true},
      {33040, "ストライプ（垂直）", 2, 0, nullptr, [](CQvImage& i) { i.ColorStripesVertical(kInk); }, 0, true},
      {33041, "カラーフィルタ（高濃度）", 2, 0, nullptr, [](CQvImage& i) { i.ColorFilterHigh(kInk); }, 0, true},
      {33042, "カラーフィルタ（低濃度）", 2, 0, nullptr, [](CQvImage& i) { i.ColorFilterLow(kInk); }, 0, true},
      {33046, "カラーフィルタ（中濃度）", 2, 0, nullptr, [](CQvImage& i) { i.ColorFilterMedium(kInk); }, 0, true},
      // The hue gradations at their start positions, and moved.
      {32982, "色相グラデーション（水平）", 2, kHueGradationDialog, nullptr,
       [](CQvImage& i) { i.HueGradationHorizontal(10, 0); }},
      {32983, "色相グラデーション（垂直）", 2, kHueGradationDialog, Sliders({{IDC_SLIDER1, 45}, {IDC_SLIDER2, 3}}),
       [](CQvImage& i) { i.HueGradationVertical(3, 45); }},
      {32984, "色相グラデーション（左斜め）", 2, kHueGradationDialog, nullptr,
       [](CQvImage& i) { i.HueGradationLeftDiagonal(10, 0); }},
      {32985, "色相グラデーション（同心円）", 2, kHueGradationDialog, Sliders({{IDC_SLIDER2, 30}}),
       [](CQvImage& i) { i.HueGradationConcentric(30, 0); }},
      {32986, "色相グラデーション（回転）", 2, kHueGradationDialog, nullptr,
       [](CQvImage& i) { i.HueGradationRotation(5, 0); }},
      {32986, "色相グラデーション（回転）", 2, kHueGradationDialog, Sliders({{IDC_SLIDER2, 6}}),
       [](CQvImage& i) { i.HueGradationRotation(30, 0); }},
      {32987, "色相グラデーション（右斜め）", 2, kHueGradationDialog, Sliders({{IDC_SLIDER1, -120}}),
       [](CQvImage& i) { i.HueGradationRightDiagonal(10, -120); }},
      {32988, "色相グラデーション（正六角形回転）", 2, kHueGradationDialog, nullptr,
       [](CQvImage& i) { i.HueGradationHexRotation(20, 5, 0); }},
      {32988, "色相グラデーション（正六角形回転）", 2, kHueGradationDialog,
       Sliders({{IDC_SLIDER1, 30}, {IDC_SLIDER2, 4}, {IDC_SLIDER3, 7}}),
       [](CQvImage& i) { i.HueGradationHexRotation(7, 20, 30); }},
      // The gradations: white base at the start, black base when clicked.
      {33025, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationLeftRightInverse(kSecond, kFirst, 0.5); }},
      {33025, "グラデーション", 2, kColorFilterDialog, Sliders({{IDC_SLIDER1, 20}}, {IDC_BLACK_BASE}),
       [](CQvImage& i) { i.GradationLeftRight(kSecond, kFirst, 0.2); }},
      {33026, "グラデーション", 2, kColorFilterDialog, black,
       [](CQvImage& i) { i.GradationTopBottom(kSecond, kFirst, 0.5); }},
      {33027, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCircleInverse(kSecond, kFirst, 32, 24, 1.0); }},
      {33028, "グラデーション", 2, kColorFilterDialog, black,
       [](CQvImage& i) { i.GradationCircle(kSecond, kFirst, 63, 0, 1.0); }},
      {33029, "グラデーション", 2, kColorFilterDialog, Sliders({{IDC_SLIDER1, 150}}),
       [](CQvImage& i) { i.GradationCircleInverse(kSecond, kFirst, 0, 0, 1.5); }},
      {33030, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCenterLeftRightInverse(kSecond, kFirst, 32, 24, 1.0); }},
      {33031, "グラデーション", 2, kColorFilterDialog, black,
       [](CQvImage& i) { i.GradationCenterTopBottom(kSecond, kFirst, 32, 24, 1.0); }},
      {33032, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCircleInverse(kSecond, kFirst, 63, 47, 1.0); }},
      {33033, "グラデーション", 2, kColorFilterDialog, black,
       [](CQvImage& i) { i.GradationCircle(kSecond, kFirst, 0, 47, 1.0); }},
      {33034, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCornerInverse(kSecond, kFirst, 63, 0, 1.0); }},
      {33035, "グラデーション", 2, kColorFilterDialog, black,
       [](CQvImage& i) { i.GradationCorner(kSecond, kFirst, 63, 47, 1.0); }},
      {33036, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCornerInverse(kSecond, kFirst, 0, 47, 1.0); }},
      {33037, "グラデーション", 2, kColorFilterDialog, Sliders({{IDC_SLIDER1, 61}}, {IDC_BLACK_BASE}),
       [](CQvImage& i) { i.GradationCorner(kSecond, kFirst, 0, 0, 0.61); }},
      {33038, "グラデーション", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.GradationCornerInverse(kSecond, kFirst, 32, 24, 1.0); }},
      {33073, "フェードアウト", 2, kColorFilterDialog, nullptr, [](CQvImage& i) { i.FadeOutRight(kSecond, 0.5); }},
      {33074, "フェードアウト", 2, kColorFilterDialog, Sliders({{IDC_SLIDER1, 0}}),
       [](CQvImage& i) { i.FadeOutDown(kSecond, 0.0); }},
      {33075, "フェードアウト", 2, kColorFilterDialog, nullptr,
       [](CQvImage& i) { i.FadeOutCircle(kSecond, 32, 24, 1.0); }},
      {33076, "フェードアウト", 2, kColorFilterDialog, nullptr, [](CQvImage& i) { i.FadeOutLeft(kSecond, 0.5); }},
      {33077, "フェードアウト", 2, kColorFilterDialog, Sliders({{IDC_SLIDER1, 100}}),
       [](CQvImage& i) { i.FadeOutUp(kSecond, 1.0); }},
      // The radius from "bokashi" / "gauss_ar" (5 at first); range W + 2 H.
      {33071, "ガウスぼかし", 0, kBlurDialog, nullptr, [](CQvImage& i) { i.GaussianBlur(5.0); }, 64 + 2 * 48},
      {33071, "ガウスぼかし", 0, kBlurDialog, Sliders({{IDC_SLIDER1, 12}}), [](CQvImage& i) { i.GaussianBlur(12.0); },
       64 + 2 * 48},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(64, 48, c.id);
    AnswerColour(kInk);
    ExpectCommandMatchesEngine(c);
  }
  // The gaussian command does not store its radius.
  EXPECT_EQ(ui::GetProfileInt("bokashi", "gauss_ar", -1), -1);
}

// The modes the gradation commands open the dialog in: 13 for 左下から上と右へ
// (33037) and 14 for 左上から下と右へ (33036), against the order of the ids.
TEST_F(EffectCommandTest, CornerGradationsOpenTheirModes) {
  for (const auto& [id, caption] : {std::pair{33036u, "グラデーション（左上から下と右へ）"},
                                    std::pair{33037u, "グラデーション（左下から上と右へ）"}}) {
    std::string shown;
    AnswerDialog(kColorFilterDialog, [&shown](ui::DialogControls& d) {
      shown = dynamic_cast<CColorFilterDlg&>(d).GetWindowText();
    }, ui::IDCANCEL);
    Dispatch(id);
    EXPECT_EQ(shown, caption);
  }
}

// A fresh profile opens the chooser on white; choosing red stores 255 under
// the command's own key and hands 0x000000FF to the operation; the next run
// starts from red; the other keys stay as they were.
TEST_F(EffectCommandTest, ColourChooserCommandsKeepTheirOwnColour) {
  ui::WriteProfileInt("color", "stripe4", 0x112233);
  AnswerColour(0x0000FF);
  ExpectCommandMatchesEngine({33039, "ストライプ（水平）", 2, 0, nullptr,
                              [](CQvImage& i) { i.ColorStripesHorizontal(0x000000FF); }, 0, true});
  EXPECT_EQ(presetColour, 0xFFFFFFu);
  EXPECT_EQ(ui::GetProfileInt("color", "stripe1", 0), 255);
  AnswerColour(0x00FF00);
  Dispatch(33039);
  EXPECT_EQ(presetColour, 0x0000FFu);
  Dispatch(33041);
  EXPECT_EQ(presetColour, 0xFFFFFFu);
  EXPECT_EQ(ui::GetProfileInt("color", "stripe3", 0), 0x00FF00);
  EXPECT_EQ(ui::GetProfileInt("color", "stripe4", 0), 0x112233);
  EXPECT_EQ(ui::GetProfileInt("color", "stripe5", -1), -1);
  // The single-colour prints likewise, each form under its own key.
  AnswerColour(0x808000);
  Dispatch(33049);
  EXPECT_EQ(ui::GetProfileInt("color", "soshiki_color", 0), 0x808000);
  Dispatch(33050);
  EXPECT_EQ(presetColour, 0xFFFFFFu);
  EXPECT_EQ(ui::GetProfileInt("color", "gosakakusan_color", 0), 0x808000);
  EXPECT_EQ(ui::GetProfileInt("color", "sanchi_color", -1), -1);
}

// After an undo, a cancelled colour chooser or two-colour dialog stores
// nothing, keeps the redo step, and leaves the frame enabled.
TEST_F(EffectCommandTest, CancelledChooserOrDialogKeepsTheRedoBranch) {
  Dispatch(32924);
  Dispatch(32929);
  doc->OnEditUndo();
  const std::vector<BYTE> shown = LayerBytes(Image(), Image().pixels);
  for (UINT id : {33040u, 33051u, 33060u}) {
    SCOPED_TRACE(id);
    host.log.clear();
    answerColour = false;
    Dispatch(id);  // the chooser and the dialog are cancelled
    EXPECT_EQ(doc->m_nHistoryPos, 0);
    EXPECT_EQ(doc->m_nHistoryLast, 1);
    EXPECT_TRUE(HistoryFileExists(1));
    EXPECT_EQ(HistoryLines().size(), 2u);
    EXPECT_EQ(LayerBytes(Image(), Image().pixels), shown);
    EXPECT_EQ(host.log.front(), "cursor on");
    EXPECT_EQ(std::vector<std::string>(host.log.end() - 2, host.log.end()),
              (std::vector<std::string>{"frame on", "cursor off"}));
    EXPECT_TRUE(host.frameEnabled);
  }
  EXPECT_EQ(ui::GetProfileInt("color", "stripe2", -1), -1);
  EXPECT_EQ(ui::GetProfileInt("color", "sanchi_color", -1), -1);
}

// A uniform grey of 100 turns white where the matrix entry lies below it
// (0, 16, 32, 48, 64, 80, 96: 7 of every 16), counted from the bottom row.
TEST_F(EffectCommandTest, MonochromeOrderedDitherOfGrey100) {
  OpenPicture(8, 8);
  std::fill(Image().pixels, Image().pixels + Image().LayerBytes(), BYTE{100});
  Dispatch(32924);
  int white = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const BYTE* p = Image().pixels + y * Image().Stride() + 3 * x;
      const bool expectWhite = kMatrix[(y % 4) * 4 + x % 4] < 100;
      EXPECT_EQ(p[0], expectWhite ? 255 : 0) << x << ", " << y;
      white += p[0] == 255;
    }
  EXPECT_EQ(white, 4 * 7);
}

// Every print switches a fitted main view to 1:1 once, after the new
// picture; at 1:1 or a scale of 1 or more nothing is said.
TEST_F(EffectCommandTest, PrintsSwitchAFittedViewToActualSizeOnce) {
  const std::string notice = std::string("message ") + res::effect::kActualSizeNotice;
  CSorrelinView* view = g_pMainView;
  ASSERT_NE(view, nullptr);
  view->resize(300, 200);
  AnswerColour(0x0000FF);
  for (UINT id : {32924u, 32927u, 33050u, 33061u}) {
    SCOPED_TRACE(id);
    OpenPicture(900, 700, id);
    view->m_bFit = true;
    view->UpdateFitScale();
    ASSERT_LT(view->m_fScale, 1.0f);
    host.log.clear();
    if (id == 33061u) AnswerDialog(kColorFilterDialog, nullptr);
    Dispatch(id);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), notice), 1);
    EXPECT_EQ(std::vector<std::string>(host.log.end() - 3, host.log.end()),
              (std::vector<std::string>{"frame on", notice, "cursor off"}));
    EXPECT_FALSE(view->m_bFit);
    EXPECT_EQ(view->m_fScale, 1.0f);
    host.log.clear();
    if (id == 33061u) AnswerDialog(kColorFilterDialog, nullptr);
    Dispatch(id);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), notice), 0);
  }
}
