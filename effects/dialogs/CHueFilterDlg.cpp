/*
 * Edits one hue, -180 .. 180 starting at 0. The mode's preview passes the slider position to
 * SingleHue, the preview covers the whole picture, and the thumbnail frame is fitted to the
 * image's proportions at (30, 30).
 */
#include "effects/dialogs/CHueFilterDlg.h"

#include "effects/previews/HuePreviews.h"
#include "res/effects/HueFilterTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{-180, 180, 0}}, {},
     [](const preview::Region& r, const SliderPositions& p) { return preview::SingleHue(r, p[0]); }},
};

}  // namespace

CHueFilterDlg::CHueFilterDlg(QWidget* parent) : CEffectPreviewDlg(kHueFilterTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nHue});
  SetModes(kModes);
  SetWholePicture();
}

BOOL CHueFilterDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // Fitted after the base init.
  FitFrameToImage(IDC_THUMBNAIL, CPoint(30, 30));
  return TRUE;
}
