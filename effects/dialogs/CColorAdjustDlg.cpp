/*
 * Runs the colour adjustment dialog. Three bound sliders take their setups, labels, hidden
 * controls and preview from the mode table for m_mode 1 to 7; the average-colour preview of mode 4
 * is computed here from the image's mean. Each slider has narrow and widen buttons: narrowing sets
 * a window of 20 around the current position and enables widen, while widening restores the widest
 * range and enables narrow. Both update the slider's range label. Reset reruns InitSliders in
 * modes 1 to 5, then redraws and relabels the ranges.
 */
#include "effects/dialogs/CColorAdjustDlg.h"

#include <algorithm>

#include "effects/previews/ColorAdjustPreviews.h"
#include "model/image/CQvImage.h"
#include "res/effects/ColorAdjustTemplate.h"

using namespace res::effects;

namespace {

// Gamma positions are tenths: 5 shows 0.5, 10 shows 1.0, 25 shows 2.5.
std::string FormatTenths(int position) {
  // Example: -15 is formatted as 15, which gives 1.5, and the sign is put in front, giving -1.5.
  if (position < 0) return "-" + FormatTenths(-position);
  std::string text = std::to_string(position);
  if (text.size() == 1) return "0." + text;
  // The point goes after the first digit, which fits the two-digit positions up to 50: 25 gives
  // 2.5.
  text.insert(1, ".");
  return text;
}

preview::Region Balance(const preview::Region& r, const SliderPositions& p) {
  return preview::ColorBalance(r, p[0], p[1], p[2]);
}
preview::Region Cmy(const preview::Region& r, const SliderPositions& p) { return preview::CmyAdjust(r, p[0], p[1], p[2]); }
preview::Region Hsl(const preview::Region& r, const SliderPositions& p) {
  return preview::HueSaturationLuminance(r, p[0], p[1], p[2]);
}
preview::Region Gamma(const preview::Region& r, const SliderPositions& p) { return preview::Gamma(r, p[0], p[1], p[2]); }

// The letters are preceded by three blanks.
const EffectMode kColorAdjustModes[] = {
    {1, "カラーバランス",
     {{-255, 255, 0, "シアン～赤"}, {-255, 255, 0, "マゼンダ～緑"}, {-255, 255, 0, "黄色～青"}}, {}, &Balance},
    {2, "シアン・マゼンダ・イエロー　カラー調整",
     {{-100, 100, 0, "   C"}, {-100, 100, 0, "   M"}, {-100, 100, 0, "   Y"}}, {}, &Cmy},
    {3, "色相・彩度・輝度", {{-180, 180, 0, "色相"}, {-255, 255, 0, "彩度"}, {-255, 255, 0, "輝度"}}, {}, &Hsl},
    // The preview of the average colour needs the image's mean (ComputePreview).
    {4, "平均色調整", {{0, 255, 128, "   R"}, {0, 255, 128, "   G"}, {0, 255, 128, "   B"}}, {}, nullptr},
    {5, "ガンマ補正",
     {{5, 50, 10, "   R", nullptr, nullptr, &FormatTenths},
      {5, 50, 10, "   G", nullptr, nullptr, &FormatTenths},
      {5, 50, 10, "   B", nullptr, nullptr, &FormatTenths}},
     {},
     &Gamma},
    {6, "明るさ", {{-180, 180, 0, ""}, {-255, 255, 0, ""}, {-50, 50, 0, "効果"}},
     {IDC_SLIDER1, IDC_SLIDER2, IDC_ADJUST_LABEL1, IDC_ADJUST_LABEL2, IDC_VALUE1, IDC_VALUE2}, &Hsl},
    {7, "鮮やかさ", {{-180, 180, 0, ""}, {-25, 25, 0, "効果"}, {-25, 25, 0, ""}},
     {IDC_SLIDER1, IDC_SLIDER3, IDC_ADJUST_LABEL1, IDC_ADJUST_LABEL3, IDC_VALUE1, IDC_VALUE3}, &Hsl},
};

// Index i in these four arrays names slider i's trackbar, range label and narrow and widen
// buttons.
constexpr int kSliders[3] = {IDC_SLIDER1, IDC_SLIDER2, IDC_SLIDER3};
constexpr int kRangeLabels[3] = {IDC_ADJUST_RANGE1, IDC_ADJUST_RANGE2, IDC_ADJUST_RANGE3};
constexpr int kNarrowButtons[3] = {IDC_ADJUST_NARROW1, IDC_ADJUST_NARROW2, IDC_ADJUST_NARROW3};
constexpr int kWidenButtons[3] = {IDC_ADJUST_WIDEN1, IDC_ADJUST_WIDEN2, IDC_ADJUST_WIDEN3};

}  // namespace

CColorAdjustDlg::CColorAdjustDlg(QWidget* parent) : CEffectPreviewDlg(kColorAdjustTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nValue1, .label = IDC_ADJUST_LABEL1});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nValue2, .label = IDC_ADJUST_LABEL2});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nValue3, .label = IDC_ADJUST_LABEL3});
  SetModes(kColorAdjustModes);
  OnClicked(IDC_ADJUST_RESET, [this] { OnReset(); });
  for (int i = 0; i < 3; ++i) {
    OnClicked(kNarrowButtons[i], [this, i] { OnNarrow(i); });
    OnClicked(kWidenButtons[i], [this, i] { OnWiden(i); });
  }
}

BOOL CColorAdjustDlg::OnInitDialog() {
  // The flag is cleared each time the dialog opens, so a reused dialog object takes the mean of
  // its current image.
  m_bMeanKnown = false;
  CEffectPreviewDlg::OnInitDialog();
  ShowInputRanges();
  for (int id : kWidenButtons) EnableDlgItem(id, false);
  return TRUE;
}

void CColorAdjustDlg::OnValueShown(size_t index, const std::string& text) {
  const EffectMode* mode = CurrentMode();
  // The text of a slider the mode hides is ignored; when no mode row matches, every slider's text
  // counts.
  if (mode && std::find(mode->hidden.begin(), mode->hidden.end(), Bindings()[index].slider) != mode->hidden.end())
    return;
  m_strValue = text;
}

preview::Region CColorAdjustDlg::ComputePreview(const preview::Region& source, preview::RowProgress* progress) {
  // Every mode except 4 uses the preview function from the mode table.
  if (m_mode != 4) return CEffectPreviewDlg::ComputePreview(source, progress);
  // The image does not change while the dialog is open, so its mean is
  // taken once, from the pixels the thumbnail has just been drawn from.
  if (!m_bMeanKnown) {
    // With no image the mean keeps its default value and is still marked known, so it is not
    // looked for again.
    if (const CQvImage* image = Image()) m_mean = LayerMeanColor(image->pixels, image->width, image->height);
    m_bMeanKnown = true;
  }
  const SliderPositions p = ReadSliders();
  return preview::AverageColor(source, m_mean, p[0], p[1], p[2]);
}

void CColorAdjustDlg::ShowInputRange(int label, int low, int high) {
  SetDlgItemText(label, "( 入力範囲 " + std::to_string(low) + "～" + std::to_string(high) + " )");
}

void CColorAdjustDlg::ShowInputRanges() {
  for (int i = 0; i < 3; ++i) ShowInputRange(kRangeLabels[i], GetTrackbarMin(kSliders[i]), GetTrackbarMax(kSliders[i]));
}

void CColorAdjustDlg::OnReset() {
  // Modes 6 and 7 keep their positions; the preview and the range labels are refreshed in every
  // mode.
  if (m_mode >= 1 && m_mode <= 5) InitSliders();
  InvalidatePreview();
  ShowInputRanges();
}

void CColorAdjustDlg::WidestRange(int index, int& low, int& high) const {
  // Modes 1 to 4 return fixed ranges equal to their table setups; the hue slider of mode 3 (index
  // 0) spans -180 .. 180. Other modes read the table, or read the slider's current range when no
  // row matches m_mode.
  switch (m_mode) {
    case 1:
    case 2:
      low = -255, high = 255;
      return;
    case 3:
      low = index == 0 ? -180 : -255, high = index == 0 ? 180 : 255;
      return;
    case 4:
      low = 0, high = 255;
      return;
    default:
      if (const EffectMode* mode = CurrentMode()) {
        low = mode->sliders[index].low, high = mode->sliders[index].high;
      } else {
        low = GetTrackbarMin(kSliders[index]), high = GetTrackbarMax(kSliders[index]);
      }
  }
}

void CColorAdjustDlg::OnNarrow(int index) {
  const int position = GetTrackbarPos(kSliders[index]);
  // Example: mode 1 at position 250 narrows to 240 .. 255, with the upper end clamped to the
  // widest range; only modes 1 to 4 clamp.
  int low = position - 10, high = position + 10;
  if (m_mode >= 1 && m_mode <= 4) {
    int widestLow = 0, widestHigh = 0;
    WidestRange(index, widestLow, widestHigh);
    low = std::max(low, widestLow);
    high = std::min(high, widestHigh);
  }
  SetTrackbarRange(kSliders[index], low, high, true);
  ShowInputRange(kRangeLabels[index], low, high);
  EnableDlgItem(kNarrowButtons[index], false);
  EnableDlgItem(kWidenButtons[index], true);
}

void CColorAdjustDlg::OnWiden(int index) {
  int low = 0, high = 0;
  WidestRange(index, low, high);
  SetTrackbarRange(kSliders[index], low, high, true);
  ShowInputRange(kRangeLabels[index], low, high);
  EnableDlgItem(kWidenButtons[index], false);
  EnableDlgItem(kNarrowButtons[index], true);
}
