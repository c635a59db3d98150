// The colour adjustment dialog: its seven modes (caption, labels, ranges,
// starts, visible sliders, value-box texts, preview), what OK hands back,
// the value text the quick fixes read, the average colour taken from the
// layer the command averages, and the hidden range buttons.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CColorAdjustDlg.h"
#include "effects/previews/ColorAdjustPreviews.h"
#include "model/image/ColorOffsets.h"
#include "res/effects/ColorAdjustTemplate.h"

using namespace res::effects;

namespace {

// One slider's expected label, range, start position and whether the slider is shown.
struct SliderCase {
  const char* label;
  int low, high, start;
  bool visible;
};

struct ModeCase {
  int mode;
  const char* caption;
  SliderCase sliders[3];
  // Mode 5 starts at 10 but shows "1.0", because its boxes show tenths.
  const char* startText;  // the value box of a visible slider at its start
};

// Modes 6 and 7 each show a single slider, the third and the second respectively. Their hidden
// sliders still carry ranges, which the range labels are checked against.
const ModeCase kModes[] = {
    {1, "カラーバランス",
     {{"シアン～赤", -255, 255, 0, true}, {"マゼンダ～緑", -255, 255, 0, true}, {"黄色～青", -255, 255, 0, true}},
     "0"},
    {2, "シアン・マゼンダ・イエロー　カラー調整",
     {{"   C", -100, 100, 0, true}, {"   M", -100, 100, 0, true}, {"   Y", -100, 100, 0, true}},
     "0"},
    {3, "色相・彩度・輝度",
     {{"色相", -180, 180, 0, true}, {"彩度", -255, 255, 0, true}, {"輝度", -255, 255, 0, true}},
     "0"},
    {4, "平均色調整", {{"   R", 0, 255, 128, true}, {"   G", 0, 255, 128, true}, {"   B", 0, 255, 128, true}}, "128"},
    {5, "ガンマ補正", {{"   R", 5, 50, 10, true}, {"   G", 5, 50, 10, true}, {"   B", 5, 50, 10, true}}, "1.0"},
    {6, "明るさ", {{"", -180, 180, 0, false}, {"", -255, 255, 0, false}, {"効果", -50, 50, 0, true}}, "0"},
    {7, "鮮やかさ", {{"", -180, 180, 0, false}, {"効果", -25, 25, 0, true}, {"", -25, 25, 0, false}}, "0"},
};

// Index i of each array names the control for slider i, so one loop can check all three sliders.
constexpr int kSlider[3] = {IDC_SLIDER1, IDC_SLIDER2, IDC_SLIDER3};
constexpr int kLabel[3] = {IDC_ADJUST_LABEL1, IDC_ADJUST_LABEL2, IDC_ADJUST_LABEL3};
constexpr int kValue[3] = {IDC_VALUE1, IDC_VALUE2, IDC_VALUE3};
constexpr int kRange[3] = {IDC_ADJUST_RANGE1, IDC_ADJUST_RANGE2, IDC_ADJUST_RANGE3};

// Builds the exact range label text; for example, RangeText(-255, 255) must equal the hidden label
// of a colour balance slider.
std::string RangeText(int low, int high) {
  return "( 入力範囲 " + std::to_string(low) + "～" + std::to_string(high) + " )";
}

// The expected preview of a mode for slider positions p (mode 4 with the
// image's mean).
preview::Region Expected(int mode, const preview::Region& source, const int p[3], const MeanColor& mean) {
  // Modes 3, 6 and 7 fall to the default hue, saturation and luminance routine. Modes 6 and 7 pass
  // their hidden sliders as 0.
  switch (mode) {
    case 1: return preview::ColorBalance(source, p[0], p[1], p[2]);
    case 2: return preview::CmyAdjust(source, p[0], p[1], p[2]);
    case 4: return preview::AverageColor(source, mean, p[0], p[1], p[2]);
    case 5: return preview::Gamma(source, p[0], p[1], p[2]);
    default: return preview::HueSaturationLuminance(source, p[0], p[1], p[2]);
  }
}

}  // namespace

TEST_F(EffectDialogTest, ColorAdjustModesSetUpTheirSlidersAndPreview) {
  CQvImage& image = OpenImage(900, 700);
  // Taken once from the layer's pixels and used only by mode 4.
  const MeanColor mean = LayerMeanColor(image.pixels, image.width, image.height);
  for (const ModeCase& c : kModes) {
    CColorAdjustDlg dlg;
    dlg.m_mode = c.mode;
    // Hidden sliders are never moved, so their entries stay 0, which matches the values handed
    // back.
    int moved[3] = {0, 0, 0};
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      for (int i = 0; i < 3; ++i) {
        const SliderCase& s = c.sliders[i];
        EXPECT_EQ(dlg.GetDlgItemText(kLabel[i]), s.label) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetTrackbarMin(kSlider[i]), s.low) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetTrackbarMax(kSlider[i]), s.high) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetTrackbarPos(kSlider[i]), s.start) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetDlgItem(kSlider[i])->isVisible(), s.visible) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetDlgItem(kValue[i])->isVisible(), s.visible) << c.mode << " slider " << i;
        EXPECT_EQ(dlg.GetDlgItem(kLabel[i])->isVisible(), s.visible) << c.mode << " slider " << i;
        if (s.visible) {
          EXPECT_EQ(dlg.GetDlgItemText(kValue[i]), c.startText) << c.mode;
        }
        EXPECT_EQ(dlg.GetDlgItemText(kRange[i]), RangeText(s.low, s.high));
        EXPECT_FALSE(dlg.GetDlgItem(kRange[i])->isVisible());
      }
      const int start[3] = {c.sliders[0].start, c.sliders[1].start, c.sliders[2].start};
      EXPECT_REGION_EQ(Expected(c.mode, d.Source(), start, mean), d.Preview());
      // Move the visible sliders to the upper quarter of their ranges and
      // let the last one go.
      for (int i = 0; i < 3; ++i) {
        if (!c.sliders[i].visible) continue;
        // Subtracting i keeps the three positions apart, so a mixed-up slider shows. For example,
        // mode 1, slider 1 gives 255 - 510/4 - 1 = 255 - 127 - 1 = 127, and mode 5, slider 0 gives
        // 50 - 11 = 39.
        moved[i] = c.sliders[i].high - (c.sliders[i].high - c.sliders[i].low) / 4 - i;
        d.SetSlider(kSlider[i], moved[i]);
      }
      // The preview is compared after a drag in the thumbnail, with the slider positions already
      // set.
      d.Drag(d.InThumbnail(30, 100), d.InThumbnail(70, 50));
      EXPECT_REGION_EQ(Expected(c.mode, d.Source(), moved, mean), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nValue1, moved[0]) << c.mode;
    EXPECT_EQ(dlg.m_nValue2, moved[1]) << c.mode;
    EXPECT_EQ(dlg.m_nValue3, moved[2]) << c.mode;
  }
}

TEST_F(EffectDialogTest, ColorAdjustValueTextIsTheVisibleSlidersLastText) {
  OpenImage(300, 200);
  struct Case {
    int mode;
    int slider;  // the slider moved last
    int position;
    const char* box;
  };
  // Each case moves one slider. m_strValue must end as that slider's box text, including the
  // tenths shown by gamma.
  for (const Case& c : {Case{6, IDC_SLIDER3, -37, "-37"}, Case{7, IDC_SLIDER2, 12, "12"},
                        Case{1, IDC_SLIDER2, -200, "-200"}, Case{5, IDC_SLIDER1, 25, "2.5"}}) {
    CColorAdjustDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.m_strValue, c.mode == 5 ? "1.0" : "0");
      d.SetSlider(c.slider, c.position);
      // The value box id is derived from the slider's offset from IDC_SLIDER1, so the two id runs
      // have to stay parallel.
      EXPECT_EQ(dlg.GetDlgItemText(c.slider - IDC_SLIDER1 + IDC_VALUE1), c.box);
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_strValue, c.box) << c.mode;
  }
  // In the one-slider modes the hidden sliders hand back 0.
  CColorAdjustDlg dlg;
  dlg.m_mode = 6;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER3, 44);
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nValue1, 0);
  EXPECT_EQ(dlg.m_nValue2, 0);
  EXPECT_EQ(dlg.m_nValue3, 44);
  EXPECT_EQ(dlg.m_strValue, "44");
}

TEST_F(EffectDialogTest, GammaBoxesShowTenths) {
  OpenImage(100, 100);
  CColorAdjustDlg dlg;
  dlg.m_mode = 5;
  Run(dlg, [&](DialogDriver& d) {
    // Positions are tenths: 9 shows as "0.9" and 50 as "5.0".
    for (const auto& [position, text] : {std::pair{5, "0.5"}, {10, "1.0"}, {25, "2.5"}, {50, "5.0"}, {9, "0.9"}}) {
      d.SetSlider(IDC_SLIDER2, position);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), text);
    }
    return ui::IDCANCEL;
  });
}

// The command copies the pixels into the base before it averages, so the
// preview takes the mean of the pixels even when the base holds something
// else; sliders set to that mean leave the preview as the region is.
TEST_F(EffectDialogTest, AverageColourPreviewUsesTheMeanOfThePixelsTheCommandAverages) {
  CQvImage& image = OpenImage(600, 500);
  // The base is filled with 250 so that a mean taken from the base would differ from the mean of
  // the pixels.
  image.basePixels = image.AllocLayer(false);
  for (long long i = 0; i < image.LayerBytes(); ++i) image.basePixels[i] = 250;
  const MeanColor mean = LayerMeanColor(image.pixels, image.width, image.height);
  CColorAdjustDlg dlg;
  dlg.m_mode = 4;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, static_cast<int>(mean.red));
    d.SetSlider(IDC_SLIDER2, static_cast<int>(mean.green));
    d.SetSlider(IDC_SLIDER3, static_cast<int>(mean.blue));
    d.ReleaseSlider(IDC_SLIDER3);
    // With each slider at the pixel mean, the preview equals the source region.
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    d.SetSlider(IDC_SLIDER1, 255);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_REGION_EQ(preview::AverageColor(d.Source(), mean, 255, static_cast<int>(mean.green),
                                           static_cast<int>(mean.blue)),
                     d.Preview());
    return ui::IDOK;
  });
  // What the command then does to the same region gives the same bytes.
  image.BackupPixels();
  image.ColorAverageToOver(static_cast<BYTE>(dlg.m_nValue1), static_cast<BYTE>(dlg.m_nValue2),
                           static_cast<BYTE>(dlg.m_nValue3));
  const preview::Region done = preview::ExtractRegion(image.overPixels, image.width, image.height, 0, 0, 135, 148);
  const preview::Region source = preview::ExtractRegion(image.pixels, image.width, image.height, 0, 0, 135, 148);
  EXPECT_REGION_EQ(preview::AverageColor(source, mean, dlg.m_nValue1, dlg.m_nValue2, dlg.m_nValue3), done);
}

TEST_F(EffectDialogTest, ColorAdjustHiddenRangeButtonsNarrowWidenAndReset) {
  OpenImage(200, 200);
  CColorAdjustDlg dlg;
  dlg.m_mode = 1;
  Run(dlg, [&](DialogDriver& d) {
    // Every widen button starts disabled.
    for (int id : {IDC_ADJUST_WIDEN1, IDC_ADJUST_WIDEN2, IDC_ADJUST_WIDEN3}) EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled());
    d.SetSlider(IDC_SLIDER1, 250);
    dlg.ClickDlgButton(IDC_ADJUST_NARROW1);
    // Narrowing around position 250 gives 240 at the bottom, and the top is held at 255.
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 240);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 255);  // limited to the mode's widest range
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ADJUST_RANGE1), RangeText(240, 255));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ADJUST_NARROW1)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ADJUST_WIDEN1)->isEnabled());
    // Widening goes straight back to the mode's full range and swaps which of the two buttons is
    // enabled.
    dlg.ClickDlgButton(IDC_ADJUST_WIDEN1);
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), -255);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 255);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ADJUST_NARROW1)->isEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ADJUST_WIDEN1)->isEnabled());
    d.SetSlider(IDC_SLIDER2, -90);
    dlg.ClickDlgButton(IDC_ADJUST_NARROW2);
    // Reset returns positions to 0 and restores full ranges and labels, including for the narrowed
    // second slider.
    dlg.ClickDlgButton(IDC_ADJUST_RESET);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 0);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), 0);
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), -255);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ADJUST_RANGE2), RangeText(-255, 255));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ADJUST_NARROW2)->isEnabled());  // the reset keeps the buttons' states
    return ui::IDCANCEL;
  });
}
