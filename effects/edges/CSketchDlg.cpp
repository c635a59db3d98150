/*
 * The sketch dialog adds the blur, brightness and sharpness sliders to the base's two and installs
 * the ten-mode table that sets the caption, the slider setups and the hidden rows. It previews the
 * current mode from live slider positions. Settings packs the exchanged members for the effect
 * chains.
 */
#include "effects/edges/CSketchDlg.h"

#include "effects/dialogs/CMetalDlg.h"
#include "effects/edges/kernels/EdgePreviews.h"
#include "res/effects/SketchTemplate.h"

using namespace res::effects;

namespace {

// The ink modes' 明るさ box shows the position less 10 (0 .. 60).
std::string LessTen(int position) { return std::to_string(position - 10); }

// Sensitivity and strength start as in the outline dialog; strength's 1 .. 3 fits the start level
// 3 until the sensitivity slider's release re-ranges it.
const SliderSetup kSensitivity{1, 5, 3};
const SliderSetup kStrength{1, 3, 2};
const SliderSetup kHaze{0, 5, 2};
// The range 10 .. 70 feeds the metal depth as 80 - position, so the start 30 gives depth 50 and
// the ends give 70 and 10; the box shows 20 at the start.
const SliderSetup kInkBrightness{10, 70, 30, nullptr, nullptr, nullptr, &LessTen};
const SliderSetup kPressure{1, 5, 5, "筆圧"};
const SliderSetup kRoughness{1, 15, 5, "粗さ"};
// Density stops at 254 so that 255 - density, the levels step's divisor, is at least 1.
const SliderSetup kDensity200{0, 254, 200, "濃度"};
const SliderSetup kDensity250{0, 254, 250, "濃度"};

// The controls of the third to fifth sliders, and of the fifth alone.
const std::vector<int> kFurtherRows = {IDC_SKETCH_BLUR_LABEL,       IDC_SKETCH_BLUR,      IDC_SKETCH_BLUR_VALUE,
                                       IDC_SKETCH_BRIGHTNESS_LABEL, IDC_SKETCH_BRIGHTNESS, IDC_SKETCH_BRIGHTNESS_VALUE,
                                       IDC_SKETCH_SHARPNESS_LABEL,  IDC_SKETCH_SHARPNESS,  IDC_SKETCH_SHARPNESS_VALUE};
// The sketch modes hide only くっきり, while トレース hides all three further rows, since neither its
// preview nor its command reads them.
const std::vector<int> kSharpnessRow = {IDC_SKETCH_SHARPNESS_LABEL, IDC_SKETCH_SHARPNESS, IDC_SKETCH_SHARPNESS_VALUE};

// The ten modes: caption, sliders 1066 .. 1070 (range, start, label) and the
// hidden controls. The preview is the mode's pipeline (ComputePreview).
const EffectMode kModes[] = {
    {0, "カラーインク", {kSensitivity, kStrength, kHaze, kInkBrightness, {0, 100, 50}}},
    {1, "水墨画", {kSensitivity, kStrength, kHaze, kInkBrightness, {0, 100, 50}}},
    {2, "黒インク", {kSensitivity, kStrength, kHaze, kInkBrightness, {1, 254, 128}}},
    {3, "トレース", {kSensitivity, kStrength}, kFurtherRows},
    {4, "色鉛筆", {kSensitivity, kStrength, kPressure, kDensity200}, kSharpnessRow},
    {5, "鉛筆", {kSensitivity, kStrength, kPressure, kDensity200}, kSharpnessRow},
    {6, "ペン", {kSensitivity, kStrength, kPressure, kDensity250}, kSharpnessRow},
    {7, "パステル画", {kSensitivity, kStrength, kRoughness, kDensity200}, kSharpnessRow},
    {8, "木炭画", {kSensitivity, kStrength, kRoughness, kDensity200}, kSharpnessRow},
    {9, "コンテ画", {kSensitivity, kStrength, kRoughness, kDensity250}, kSharpnessRow},
};

// The ink modes' metal tone step is the metal dialog's preview.
constexpr preview::MetalTone kMetalTone = &CMetalDlg::PreviewMetal;

}  // namespace

CSketchDlg::CSketchDlg(QWidget* parent)
    : CEdgeDirectionDlg(kSketchTemplate, IDC_SKETCH_STRENGTH_VALUE, IDC_SKETCH_SENSITIVITY_LABEL,
                        IDC_SKETCH_STRENGTH_LABEL, parent) {
  struct Further {
    int slider, box, label;
    int* member;
  };
  // Bound after the base's two sliders, in slider order 1068 .. 1070.
  for (const Further& f : {Further{IDC_SKETCH_BLUR, IDC_SKETCH_BLUR_VALUE, IDC_SKETCH_BLUR_LABEL, &m_nBlur},
                           Further{IDC_SKETCH_BRIGHTNESS, IDC_SKETCH_BRIGHTNESS_VALUE, IDC_SKETCH_BRIGHTNESS_LABEL,
                                   &m_nBrightness},
                           Further{IDC_SKETCH_SHARPNESS, IDC_SKETCH_SHARPNESS_VALUE, IDC_SKETCH_SHARPNESS_LABEL,
                                   &m_nSharpness}})
    BindSlider({.slider = f.slider, .valueBox = f.box, .member = f.member, .label = f.label});
  SetModes(kModes);
}

edges::SketchSettings CSketchDlg::Settings() const {
  // Read from the members, so the values hold only after the data exchange; the preview reads the
  // sliders instead.
  return {m_nDirection, m_nSensitivity, m_nStrength, m_nBlur, m_nBrightness, m_nSharpness};
}

preview::Region CSketchDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  // p[0] .. p[4] fill sensitivity, strength, blur, brightness and sharpness in that order.
  const preview::SketchControls controls{m_mode, CheckedDirection(), p[0], p[1], p[2], p[3], p[4]};
  return preview::SketchPreview(source, controls, kMetalTone);
}
