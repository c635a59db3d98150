/*
 * Sets up the cylinder dialog: five sliders bound to members, a single mode row for their ranges,
 * and four option buttons that repaint the preview. OnInitDialog ticks the first button of each
 * pair after the base's set-up. DoDataExchange adds both radio groups to the slider exchange.
 * ComputePreview reads the controls, not the members, so it follows them before OK.
 */
#include "effects/dialogs/CCylinderDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/CylinderTemplate.h"

using namespace res::effects;

namespace {

std::string FormatFraction(int position) { return std::to_string(position) + "分の１"; }

// Matched for every m_mode. Sliders are in binding order; for example, width runs 1 .. 300 and
// starts at 100. There is no routine, because ComputePreview is overridden.
const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{1, 300, 100}, {1, 300, 50}, {0, 255, 100}, {0, 255, 50}, {1, 10, 1}}, {}, nullptr},
};

}  // namespace

CCylinderDlg::CCylinderDlg(QWidget* parent) : CEffectPreviewDlg(kCylinderTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nWidth});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nLength});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nLight});
  BindSlider({.slider = IDC_SLIDER4, .valueBox = IDC_VALUE4, .member = &m_nShade});
  BindSlider({.slider = IDC_SLIDER5, .valueBox = IDC_VALUE5, .member = &m_nFeedStep, .format = FormatFraction});
  SetModes(kModes);
  InvalidateOn({IDC_RADIO1, IDC_RADIO2, IDC_CYLINDER_ROUND_ALONG, IDC_CYLINDER_ROUND_ACROSS});
}

BOOL CCylinderDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckRadioButton(IDC_RADIO1, IDC_RADIO2, IDC_RADIO1);
  CheckRadioButton(IDC_CYLINDER_ROUND_ALONG, IDC_CYLINDER_ROUND_ACROSS, IDC_CYLINDER_ROUND_ALONG);
  return TRUE;
}

void CCylinderDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO1, m_nFeed);
  DDX_Radio(pDX, IDC_CYLINDER_ROUND_ALONG, m_nRoundDir);
}

preview::Region CCylinderDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  // Shade goes in as tenths: position 50 gives 5.0.
  return preview::Cylinder(source, p[0], p[1], p[2], p[3] * 0.1, IsDlgButtonChecked(IDC_CYLINDER_ROUND_ACROSS) != 0,
                           p[4], IsDlgButtonChecked(IDC_RADIO2) != 0);
}
