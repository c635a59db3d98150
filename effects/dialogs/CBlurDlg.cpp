/*
 * Sets up the blur dialog's single strength slider and a mode table that maps modes 1 to 6 to the
 * pyramid, sharpen, repeated-pyramid and gaussian previews. Modes 1 to 3 share the level setup and
 * modes 4 to 6 share the sigma setup. The fallback row has no preview function.
 */
#include "effects/dialogs/CBlurDlg.h"

#include "effects/engine/EffectKernels.h"
#include "effects/previews/GaussianPreviews.h"
#include "effects/previews/KernelPreviews.h"
#include "res/effects/BlurTemplate.h"

using namespace res::effects;

namespace {

// The kernels do not exist outside levels 1 .. 5: no effect is shown then.
preview::Region Blur(const preview::Region& r, const SliderPositions& p) {
  return preview::ConvolveInterior(r, kernels::BlurPyramid(p[0]));
}
preview::Region Sharpen(const preview::Region& r, const SliderPositions& p) {
  return preview::ConvolveInterior(r, kernels::Sharpen(p[0]));
}
// The largest pyramid, level + 1 passes in place.
preview::Region StrongBlur(const preview::Region& r, const SliderPositions& p) {
  // The range is checked here because the level-5 kernel always exists, so an out-of-range level
  // would still blur without this check. Example: level 3 runs the level-5 pyramid 4 times.
  if (p[0] < 1 || p[0] > 5) return r;
  return preview::ConvolveRepeated(r, kernels::BlurPyramid(5), p[0] + 1);
}
preview::Region Gaussian(const preview::Region& r, const SliderPositions& p) {
  return preview::Gaussian(r, p[0], preview::GaussianAxes::kBoth);
}
preview::Region GaussianRows(const preview::Region& r, const SliderPositions& p) {
  return preview::Gaussian(r, p[0], preview::GaussianAxes::kRows);
}
preview::Region GaussianColumns(const preview::Region& r, const SliderPositions& p) {
  return preview::Gaussian(r, p[0], preview::GaussianAxes::kColumns);
}

constexpr SliderSetup kLevel = {1, 5, 1};
constexpr SliderSetup kSigma = {3, 30, 5, nullptr, "bokashi", "gauss_ar"};

// Modes 1 and 4 share the caption ぼかし; only the slider setup and the preview function tell them
// apart.
const EffectMode kBlurModes[] = {
    {1, "ぼかし", {kLevel}, {}, &Blur},
    {2, "シャープ", {kLevel}, {}, &Sharpen},
    {3, "ぼかし強", {kLevel}, {}, &StrongBlur},
    {4, "ぼかし", {kSigma}, {}, &Gaussian},
    {5, "水平ぼかし", {kSigma}, {}, &GaussianRows},
    {6, "垂直ぼかし", {kSigma}, {}, &GaussianColumns},
    {kAnyMode, nullptr, {kLevel}, {}, nullptr},
};

}  // namespace

CBlurDlg::CBlurDlg(QWidget* parent) : CEffectPreviewDlg(kBlurTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nStrength});
  SetModes(kBlurModes);
}
