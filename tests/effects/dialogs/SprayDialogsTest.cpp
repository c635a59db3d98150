// The spray dialog's twenty-nine modes, its stored radius and colour button,
// the spray preview on device contexts, and the pile dialog's modes.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CPileDlg.h"
#include "effects/dialogs/CSprayEffectDlg.h"
#include "effects/previews/PilePreview.h"
#include "effects/previews/SprayPreviews.h"
#include "platform/core/Random.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/Profile.h"
#include "res/effects/PileTemplate.h"
#include "res/effects/SprayEffectTemplate.h"

using namespace res::effects;
using preview::Region;

namespace {

// One row per spray mode: the caption, labels, slider ranges and start positions the dialog must
// show once m_mode is set to `mode`, the profile key of its colour, and the routine whose output,
// fed the start values, the dialog's first preview must equal.
struct SprayMode {
  int mode;
  const char* caption;
  const char* label1;
  int low1, high1, start1;
  const char* label2;  // nullptr: the second slider is hidden
  int low2, high2, start2;
  const char* value2;  // the second value box's text at the start
  const char* colourKey;  // the colour group's profile value, nullptr: hidden
  // Every row's routine is held behind the same four-argument signature, so the loop can call each
  // one alike; each adapter passes on only the arguments its routine takes.
  std::function<Region(const Region&, int, int, COLORREF)> preview;
};

// ONE forwards the first slider value, TWO both values, COLOUR the first value and the colour. The
// unused parameters are what let rows with and without a second slider or a colour share the
// `preview` field.
#define ONE(f) [](const Region& r, int a, int, COLORREF) { return preview::f(r, a); }
#define TWO(f) [](const Region& r, int a, int b, COLORREF) { return preview::f(r, a, b); }
#define COLOUR(f) [](const Region& r, int a, int, COLORREF c) { return preview::f(r, a, c); }

// Rows run in mode order from 0 to 29. The last row has an identity preview, so for mode 29 the
// dialog's preview must equal the source region.
const SprayMode kSprayModes[] = {
    {0, "スプレー", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(Spray)},
    {1, "カットガラス（縦横）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(CutGlass)},
    {2, "ブロックガラス", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(BlockGlass)},
    {3, "砂絵", "半径", 2, 300, 100, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SandPainting)},
    {4, "スプレー（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SprayHorizontal)},
    {5, "スプレー（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SprayVertical)},
    {6, "スプレー（右上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SprayUpRight)},
    {7, "スプレー（左上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SprayUpLeft)},
    {8, "スプレー（任意の角度）", "半径", 2, 300, 10, "角度", -90, 90, 0, "0°", nullptr, TWO(SprayAngle)},
    {9, "ライン（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(LinesHorizontal)},
    {10, "ライン（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(LinesVertical)},
    {11, "油絵", "半径", 1, 5, 1, "粗さ", 1, 50, 10, "10", nullptr, TWO(OilPainting)},
    {12, "ランダム（横）", "幅", 2, 300, 10, "高さ", 1, 50, 10, "10", nullptr, TWO(RandomMosaicHorizontal)},
    {13, "ランダム（縦）", "高さ", 2, 300, 10, "幅", 1, 50, 10, "10", nullptr, TWO(RandomMosaicVertical)},
    {14, "カットガラス（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(CutGlassHorizontal)},
    {15, "カットガラス（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(CutGlassVertical)},
    {16, "ノイズ（全面カラー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, nullptr, nullptr, ONE(FullNoiseColor)},
    {17, "ノイズ（全面グレー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, nullptr, nullptr, ONE(FullNoiseGray)},
    {18, "エッジ（濃淡で描く）", "閾値", 1, 254, 1, "濃淡", -255, 255, -50, "-50", nullptr, TWO(EdgesShaded)},
    {19, "エッジ（指定色で描く）", "閾値", 1, 254, 1, nullptr, 0, 0, 0, nullptr, "edge_color", COLOUR(EdgesInColor)},
    {20, "砂絵（単一色・白ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, nullptr, "sand2_color",
     COLOUR(SandPaintingWhiteBase)},
    {21, "砂絵（単一色・黒ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, nullptr, "sand3_color",
     COLOUR(SandPaintingBlackBase)},
    {22, "パール", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(Pearl)},
    {23, "もやをかける", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(Haze)},
    {24, "くすませる", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(Dull)},
    {25, "ほんのり光る", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SoftGlow)},
    {26, "スプレー（輪郭）", "半径", 2, 300, 10, "感度", 0, 50, 10, "10", nullptr, TWO(SprayOutline)},
    {27, "エッジ（カラーで描く）", "半径", 1, 255, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(EdgesColor)},
    {28, "スプレー（白く）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr, ONE(SprayWhite)},
    // Outside the table: the template's caption and label, the first slider
    // at 2 .. 300 and 10, and no effect.
    {29, "スプレー", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr, nullptr,
     [](const Region& r, int, int, COLORREF) { return r; }},
};

#undef ONE
#undef TWO
#undef COLOUR

// A control counts as shown only if it exists and is not hidden, so an id the dialog lacks reads
// as hidden instead of being dereferenced as null.
bool Shown(CDialog& dlg, int id) { return dlg.GetDlgItem(id) && !dlg.GetDlgItem(id)->isHidden(); }

}  // namespace

// A fresh dialog is run for each row, because m_mode has to be set before Run shows the dialog.
TEST_F(EffectDialogTest, SprayModesSetTheirCaptionSlidersColourGroupAndPreview) {
  OpenImage(700, 500);
  for (const char* key : {"edge_color", "sand2_color", "sand3_color"}) ui::WriteProfileInt("color", key, 0x002080C0);
  for (const SprayMode& m : kSprayModes) {
    SCOPED_TRACE(m.caption);
    CSprayEffectDlg dlg;
    dlg.m_mode = m.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), m.caption);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SPRAY_LABEL1), m.label1);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), m.low1);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), m.high1);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), m.start1);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(m.start1));
      // The second label, slider and value box go together: all three are shown exactly when the
      // row has a label2.
      for (int id : {IDC_SPRAY_LABEL2, IDC_SLIDER2, IDC_VALUE2}) EXPECT_EQ(Shown(dlg, id), m.label2 != nullptr);
      if (m.label2) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_SPRAY_LABEL2), m.label2);
        EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), m.low2);
        EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), m.high2);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), m.start2);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), m.value2);
      }
      // In the same way, the colour group, swatch and button are shown only for rows that have a
      // colour key, which are modes 19, 20 and 21.
      for (int id : {IDC_SPRAY_COLOR_GROUP, IDC_SPRAY_COLOR_SWATCH, IDC_SPRAY_COLOR_BUTTON})
        EXPECT_EQ(Shown(dlg, id), m.colourKey != nullptr);
      if (m.colourKey) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_SPRAY_COLOR_GROUP), "描画色");
        EXPECT_EQ(dlg.m_crColor, 0x002080C0u);
        EXPECT_EQ(dlg.PictureSurface(IDC_SPRAY_COLOR_SWATCH)->GetPixel(3, 3), 0x002080C0u);
      }
      EXPECT_REGION_EQ(m.preview(d.Source(), m.start1, m.start2, 0x002080C0), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nValue1, m.start1);
    EXPECT_EQ(dlg.m_nValue2, m.start2);  // 0 where the second slider is hidden
  }
}

// Only slider 1's release is driven here, yet the expected preview uses both 40 and -90. So the
// recompute on release picks up the second slider's value that SetSlider left in place.
TEST_F(EffectDialogTest, SprayAngleBoxShowsDegreesAndMovedSlidersRecomputeOnRelease) {
  OpenImage(400, 300);
  CSprayEffectDlg dlg;
  dlg.m_mode = 8;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER2, -90);
    // The angle box adds a degree sign to the value, while the first value box shows the bare
    // number.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "-90°");
    d.SetSlider(IDC_SLIDER1, 40);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), "40");
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_REGION_EQ(preview::SprayAngle(d.Source(), 40, -90), d.Preview());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nValue1, 40);
  EXPECT_EQ(dlg.m_nValue2, -90);
}

// With a stored 500 the slider shows 300, the top of its 2..300 range. A stored 57 lies inside the
// range and is kept as it is.
TEST_F(EffectDialogTest, EvenSprayStartsFromTheStoredRadiusHeldInTheSlidersRange) {
  OpenImage(300, 200);
  for (const auto& [stored, shown] : {std::pair{57, 57}, std::pair{500, 300}}) {
    ui::WriteProfileInt("spray", "delta", stored);
    CSprayEffectDlg dlg;
    dlg.m_mode = 0;
    const int expected = shown;
    Run(dlg, [&](DialogDriver&) {
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), expected);
      return ui::IDCANCEL;
    });
  }
}

// A chosen colour is stored at once, even when the dialog is then
// cancelled, and the next dialog of the mode starts from it; a cancelled
// chooser changes nothing.
TEST_F(EffectDialogTest, SprayColourButtonStoresTheChosenColourAtOnce) {
  OpenImage(300, 200);
  COLORREF answer = 0x00336699;
  int choosers = 0;
  COLORREF preset = 0;
  // For one button click, installs an answer for the modal colour chooser. It counts each chooser,
  // records the colour the chooser was preset with, and then either cancels or returns `answer`.
  // The responder lives only inside the lambda, so modals opened later are not answered by it.
  const auto chooseColour = [&](CSprayEffectDlg& dlg, DialogDriver& d, bool ok) {
    ui::ScopedResponder colour([&](ui::ModalRequest& q) {
      ++choosers;
      preset = q.colour;
      if (!ok) return ui::IDCANCEL;
      q.colour = answer;
      return ui::IDOK;
    });
    dlg.ClickDlgButton(IDC_SPRAY_COLOR_BUTTON);
    d.Settle();
  };
  {
    CSprayEffectDlg dlg;
    dlg.m_mode = 20;
    Run(dlg, [&](DialogDriver& d) {
      chooseColour(dlg, d, true);
      // The first chooser of mode 20 is offered 0xFFFFFF. The swatch and the recomputed preview
      // take the chosen colour straight away.
      EXPECT_EQ(preset, 0xFFFFFFu);
      EXPECT_EQ(dlg.m_crColor, answer);
      EXPECT_EQ(dlg.PictureSurface(IDC_SPRAY_COLOR_SWATCH)->GetPixel(5, 5), answer);
      EXPECT_REGION_EQ(preview::SandPaintingWhiteBase(d.Source(), 100, answer), d.Preview());
      return ui::IDCANCEL;
    });
  }
  // The colour is in the profile even though the dialog above was cancelled.
  EXPECT_EQ(ui::GetProfileInt("color", "sand2_color", 0), static_cast<int>(answer));
  {
    CSprayEffectDlg dlg;
    dlg.m_mode = 20;
    // The second dialog of the same mode starts from the stored colour. Its chooser is cancelled,
    // so it is preset with `answer` and leaves the colour and the preview as they were.
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.m_crColor, answer);
      const Region before = d.Preview();
      chooseColour(dlg, d, false);
      EXPECT_EQ(preset, answer);
      EXPECT_EQ(dlg.m_crColor, answer);
      EXPECT_REGION_EQ(before, d.Preview());
      return ui::IDOK;
    });
  }
  // Two choosers ran in total, one per dialog; the cancelled one counts too.
  EXPECT_EQ(choosers, 2);
  EXPECT_EQ(ui::GetProfileInt("color", "sand2_color", 0), static_cast<int>(answer));
}

// The sketch preview draws the spray from one context into itself.
TEST(SprayPreviewOnContexts, OneContextAsSourceAndTargetGivesTheSamePicture) {
  // `one` and `source` get the same pattern. The spray is then drawn from source into a separate
  // target, and from `one` into itself.
  Surface one(31, 17), source(31, 17), target(31, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) {
      const COLORREF c = RGB(x * 8, y * 15, (x * y) % 256);
      one.SetPixel(x, y, c);
      source.SetPixel(x, y, c);
    }
  CDC oneDc(&one), sourceDc(&source), targetDc(&target);
  CSprayEffectDlg::DrawSprayPreview(&sourceDc, &targetDc, 31, 17, 9);
  // The state of rand after the first call must equal its state after the second. Each call
  // therefore reseeds and makes the same number of draws, here 2 * 31 * 17 = 1054.
  const int after = crt::rand();
  CSprayEffectDlg::DrawSprayPreview(&oneDc, &oneDc, 31, 17, 9);
  EXPECT_EQ(crt::rand(), after);  // seeded with 0 and left after 2 w h draws
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) ASSERT_EQ(one.GetPixel(x, y), target.GetPixel(x, y)) << x << ", " << y;
  // The pixels around the w x h block are neither read nor written.
  Surface wide(40, 20);
  // The surface is 40 x 20 but only 31 x 17 is sprayed. (35, 5) lies right of the block and (5,
  // 18) below it.
  wide.Fill(RGB(1, 2, 3));
  CDC wideDc(&wide);
  CSprayEffectDlg::DrawSprayPreview(&wideDc, &wideDc, 31, 17, 9);
  EXPECT_EQ(wide.GetPixel(35, 5), RGB(1, 2, 3));
  EXPECT_EQ(wide.GetPixel(5, 18), RGB(1, 2, 3));
}

// For each pile mode this checks the caption, the three labels, whether the third slider is shown,
// the ranges for modes below 12, and the preview under both gloss radio buttons.
TEST_F(EffectDialogTest, PileModesSetCaptionLabelsRangesAndPreviewTheCommandsCall) {
  OpenImage(500, 400);
  struct Case {
    int mode;
    const char* caption;
    const char* labels[3];
    int low2, start2;
    bool third;
  };
  // The mode 12 row's range fields are placeholders. Every range and start check, and the
  // m_nLength check, is guarded by mode < 12.
  const Case cases[] = {
      {0, "パイル（左から右へ）", {"長さ", "明暗", "太さ"}, 0, 100, false},
      {3, "パイル（下から上へ）", {"長さ", "明暗", "太さ"}, 0, 100, false},
      {5, "ランダムタイル（右から左へ）", {"幅", "高さ", "明暗"}, 2, 10, true},
      {6, "ランダムタイル（上から下へ）", {"高さ", "幅", "明暗"}, 2, 10, true},
      {10, "明るさパイル（上から下へ）", {"長さ", "明暗", "太さ"}, 0, 100, false},
      {12, "ﾀﾞｲｱﾛｸﾞ", {"長さ", "明暗", "太さ"}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CPileDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      const int labels[3] = {IDC_PILE_LABEL1, IDC_PILE_LABEL2, IDC_PILE_LABEL3};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.GetDlgItemText(labels[i]), c.labels[i]);
      for (int id : {IDC_SLIDER3, IDC_VALUE3, IDC_PILE_LABEL3}) EXPECT_EQ(Shown(dlg, id), c.third);
      // Mode 12 is excluded here, so its slider ranges and positions stay unasserted.
      if (c.mode < 12) {
        EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 2);
        EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 100);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 10);
        EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), c.low2);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), c.start2);
        EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER3), 100);
      }
      // The gloss button starts checked, and that state maps to gloss argument 0 in the expected
      // call.
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PILE_GLOSS), 1);
      // The expected call is built from the sliders' current positions rather than the table. This
      // keeps it valid for mode 12, whose positions are never asserted.
      const auto expected = [&](int gloss) {
        return preview::Pile(d.Source(), preview::PileCallFor(c.mode, gloss, dlg.GetTrackbarPos(IDC_SLIDER1),
                                                              dlg.GetTrackbarPos(IDC_SLIDER2),
                                                              dlg.GetTrackbarPos(IDC_SLIDER3)));
      };
      EXPECT_REGION_EQ(expected(0), d.Preview());
      // Either radio button recomputes the preview at once.
      dlg.ClickDlgButton(IDC_PILE_NO_GLOSS);
      d.Settle();
      EXPECT_REGION_EQ(expected(1), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nGloss, 1);
    // For modes below 12, m_nLength keeps slider 1's start value of 10, since the slider is never
    // moved.
    if (c.mode < 12) {
      EXPECT_EQ(dlg.m_nLength, 10);
    }
  }
}
