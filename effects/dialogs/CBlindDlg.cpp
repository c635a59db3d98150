/*
 * Sets up the blinds dialog. Three sliders are bound to the width and the two shade members. A
 * table lists six stripe modes and a fallback row; each row gives its caption, its slider setups,
 * the controls it hides and its preview function. The previews are one template instantiated once
 * per mode, so each row's function pointer has its mode number built in.
 */
#include "effects/dialogs/CBlindDlg.h"

#include "effects/previews/BandPreviews.h"
#include "res/effects/BlindTemplate.h"

using namespace res::effects;

namespace {

// The shade sliders' positions times 0.1, as doubles.
template <int Mode>
preview::Region BlindsPreview(const preview::Region& source, const SliderPositions& p) {
  // Example: positions 30, 30 and -15 pass a width of 30 and steps of 3.0 and -1.5.
  return preview::Blinds(source, Mode, p[0], p[1] * 0.1, p[2] * 0.1);
}

const SliderSetup kWidth{10, 150, 30};
const SliderSetup kShade{-255, 255, 30, "明暗"};
const SliderSetup kShade1{-255, 255, 30, "明暗１"};
const SliderSetup kShade2{-255, 255, 30, "明暗２"};
const SliderSetup kUnused{-255, 255, 30};
const std::vector<int> kSecondShade = {IDC_SLIDER3, IDC_VALUE3, IDC_BLIND_SHADE2_LABEL};

const EffectMode kModes[] = {
    {0, "ブラインド（横方向）", {kWidth, kShade, kUnused}, kSecondShade, &BlindsPreview<0>},
    {1, "ブラインド（縦方向）", {kWidth, kShade, kUnused}, kSecondShade, &BlindsPreview<1>},
    {2, "ブラインド（左斜め)", {kWidth, kShade, kUnused}, kSecondShade, &BlindsPreview<2>},
    {3, "ブラインド（右斜め)", {kWidth, kShade, kUnused}, kSecondShade, &BlindsPreview<3>},
    {4, "ブラインド（縦横)", {kWidth, kShade1, kShade2}, {}, &BlindsPreview<4>},
    {5, "ブラインド（両斜め)", {kWidth, kShade1, kShade2}, {}, &BlindsPreview<5>},
    {kAnyMode, nullptr, {kWidth, kUnused, kUnused}, {}, nullptr},
};

}  // namespace

CBlindDlg::CBlindDlg(QWidget* parent) : CEffectPreviewDlg(kBlindTemplate, parent) {
  // The sliders are bound in the order of each mode row's slider setups: width, first shade,
  // second shade.
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nWidth});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nShade1, .label = IDC_BLIND_SHADE1_LABEL});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nShade2, .label = IDC_BLIND_SHADE2_LABEL});
  SetModes(kModes);
  SetQuietPreview();
}
