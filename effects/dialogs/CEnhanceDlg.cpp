/*
 * Edits two slider values for six enhancement effects, picked by m_mode 4 to 9. A table gives each
 * mode its caption and, per slider, the range, start position, label and value-text formatter.
 * Slider 2's change callback keeps m_fAmount at a tenth of its position, and the focus and detail
 * previews read that amount. OnValueShown copies the shown value texts into m_strValue1 and
 * m_strValue2. ComputePreview reads both sliders and hands them to the focus, flow, detail, median
 * or noise-removal routine for the current mode.
 */
#include "effects/dialogs/CEnhanceDlg.h"

#include "effects/engine/EffectKernels.h"
#include "effects/previews/GaussianPreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/RankPreviews.h"
#include "res/effects/EnhanceTemplate.h"

using namespace res::effects;

namespace {

// The flow's directions in degrees, by position 1 .. 9.
std::string FlowAngle(int position) {
  // A position outside 1 .. 9 falls back to the bare number, so 12 reads "12".
  static const char* const kAngles[] = {"0°", "25°", "45°", "75°", "90°", "115°", "135°", "165°", "180°"};
  return position >= 1 && position <= 9 ? kAngles[position - 1] : std::to_string(position);
}
// The detail range 5 .. 29 reads as 1 .. 25.
std::string DetailStrength(int position) { return std::to_string(position - 4); }
// The illustration range 4 .. 13 reads as 1 .. 10.
std::string IllustrationStrength(int position) { return std::to_string(position - 3); }
// Tenths as a percentage: position 15 reads 150%.
std::string TensOfPercent(int position) { return std::to_string(position) + "0%"; }
// A share of 255: 1 reads 0%, 128 reads 50%, 255 reads 100%.
std::string ShareOf255(int position) { return std::to_string(static_cast<int>(position * 100 / 255.0)) + "%"; }

// Each slider entry is low, high, start, label, then a formatter. The flow's strength slider has
// no formatter.
const EffectMode kEnhanceModes[] = {
    {4, "ピント修正", {{1, 5, 1, "強度", nullptr, nullptr, FormatDecimal}, {1, 40, 1, "効果", nullptr, nullptr, TensOfPercent}}},
    {5, "流れるように", {{1, 9, 1, "角度", nullptr, nullptr, FlowAngle}, {1, 5, 1, "強度"}}},
    {6, "精細", {{5, 29, 5, "強度", nullptr, nullptr, DetailStrength}, {1, 10, 5, "効果", nullptr, nullptr, TensOfPercent}}},
    {7, "美肌", {{1, 3, 1, "強度", nullptr, nullptr, FormatDecimal}, {1, 255, 128, "効果", nullptr, nullptr, ShareOf255}}},
    {8, "イラスト", {{4, 13, 6, "強度", nullptr, nullptr, IllustrationStrength}, {1, 255, 128, "効果", nullptr, nullptr, ShareOf255}}},
    {9, "ノイズ除去", {{1, 3, 1, "強度", nullptr, nullptr, FormatDecimal}, {1, 255, 255, "効果", nullptr, nullptr, ShareOf255}}},
};

}  // namespace

CEnhanceDlg::CEnhanceDlg(QWidget* parent) : CEffectPreviewDlg(kEnhanceTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nValue1, .format = nullptr,
              .label = IDC_ENHANCE_CAPTION1});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nValue2, .label = IDC_ENHANCE_CAPTION2,
              .onChange = [this] { m_fAmount = GetTrackbarPos(IDC_SLIDER2) * 0.1f; }});
  SetModes(kEnhanceModes);
}

// The flow's angle text is shown but not kept: m_strValue1 holds the first
// box's text in the other modes only.
void CEnhanceDlg::OnValueShown(size_t index, const std::string& text) {
  // Index 0 is the first value box.
  if (index == 0 && m_mode == 5) return;
  (index == 0 ? m_strValue1 : m_strValue2) = text;
}

preview::Region CEnhanceDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const int value1 = GetTrackbarPos(IDC_SLIDER1);
  const int value2 = GetTrackbarPos(IDC_SLIDER2);
  // The focus and flow previews step the hidden bar as they go.
  ProgressBarRows rows(*this);
  SetProgressPos(IDC_PROGRESS, 0);
  switch (m_mode) {
    case 4:
      // One progress step per source row.
      SetProgressRange(IDC_PROGRESS, 0, source.height);
      return preview::FocusInterior(source, kernels::Focus(value1), m_fAmount, &rows);
    case 5:
      // A strength outside 1 .. 5 previews the source unchanged.
      if (value2 < 1 || value2 > 5) return source;
      // The kernel runs strength + 1 times, one step per row each time; strength 3 makes 4 passes
      // and a range of 4 × height.
      SetProgressRange(IDC_PROGRESS, 0, (value2 + 1) * source.height);
      return preview::ConvolveRepeated(source, kernels::FlowLine(value1, kernels::RowOrder::kScreen), value2 + 1,
                                       &rows);
    case 6:
      return preview::Detail(source, value1, m_fAmount);
    case 7:
    case 8:
      // Skin and illustration share the median retouch and differ only in their slider ranges and
      // starts.
      return preview::RetouchMedian(source, value1, value2);
    case 9:
      // The effect slider is inverted: 255 passes 1 and 1 passes 255.
      return preview::RetouchNoiseRemoval(source, value1, 256 - value2);
    default:
      return source;
  }
}
