/*
 * Builds a light-diffusion dialog from a template. It binds the radius, zero or more angle sliders
 * and the threshold, one after another, and previews either a cloud disc or light lines.
 */
#include "effects/dialogs/CLightDiffusionDlg.h"

#include "effects/previews/LightPreviews.h"

using namespace res::effects;

namespace {

std::string FormatDegrees(int position) { return std::to_string(position) + "°"; }

// Value boxes by slider index. Index 0 is the radius, and the threshold follows the last angle.
constexpr int kValueBoxes[] = {IDC_VALUE1, IDC_VALUE2, IDC_VALUE3, IDC_VALUE4, IDC_VALUE5};

}  // namespace

CLightDiffusionDlg::CLightDiffusionDlg(const res::DialogTemplate& tpl, int* radius,
                                       std::initializer_list<Angle> angles, int* threshold, bool disc,
                                       QWidget* parent)
    : CEffectPreviewDlg(tpl, parent), angleCount_(angles.size()), disc_(disc) {
  // The radius runs 1 .. 150 and starts at 20.
  std::vector<SliderSetup> sliders{{1, 150, 20}};
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = radius});
  int index = 1;
  for (const Angle& angle : angles) {
    // Slider ids count up from IDC_SLIDER1. The value-box table caps this at five sliders, meaning
    // three angles.
    BindSlider({.slider = IDC_SLIDER1 + index, .valueBox = kValueBoxes[index], .member = angle.member,
                .format = FormatDegrees});
    sliders.push_back({-90, 90, angle.start});
    ++index;
  }
  BindSlider({.slider = IDC_SLIDER1 + index, .valueBox = kValueBoxes[index], .member = threshold});
  sliders.push_back({0, 255, 255});
  // The mode lives in mode_, so it outlives the local vector's scope for SetModes.
  mode_[0] = {kAnyMode, nullptr, sliders, {}, nullptr};
  SetModes(mode_);
  // Marks the dialog as slow.
  SetSlow(true);
}

// The angles as the sliders show them; the routine turns them for the
// region's downward rows.
preview::Region CLightDiffusionDlg::ComputePreview(const preview::Region& source, preview::RowProgress* progress) {
  const SliderPositions p = ReadSliders();
  // The threshold follows the angles: with two angles it is p[3].
  const int threshold = p[angleCount_ + 1];
  if (disc_) return preview::LightCloud(source, p[0], threshold, progress);
  // The angles are the positions between the radius and the threshold.
  const std::vector<int> degrees(p.begin() + 1, p.begin() + 1 + static_cast<long>(angleCount_));
  return preview::LightLines(source, p[0], degrees, threshold, progress);
}
