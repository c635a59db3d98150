/*
 * Edits the beads' radius, light, shade and squareness through four bound sliders, with a single
 * or double overlap, and previews them on a region of the image.
 */
#include "effects/dialogs/CBeadsDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/BeadsTemplate.h"

using namespace res::effects;

namespace {

// One entry serves every mode, with one range triple per slider in slider order.
const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{3, 100, 10}, {0, 255, 100}, {0, 255, 100}, {0, 50, 0}}, {}, nullptr},
};

}  // namespace

CBeadsDlg::CBeadsDlg(QWidget* parent) : CEffectPreviewDlg(kBeadsTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nLight});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nShade});
  BindSlider({.slider = IDC_SLIDER4, .valueBox = IDC_VALUE4, .member = &m_nSquareness});
  SetModes(kModes);
  InvalidateOn({IDC_RADIO1, IDC_RADIO2});
}

BOOL CBeadsDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckRadioButton(IDC_RADIO1, IDC_RADIO2, IDC_RADIO1);
  return TRUE;
}

void CBeadsDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO1, m_nType);
}

preview::Region CBeadsDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  // Shade is scaled by 0.1, so a slider at 100 gives 10.0. A checked IDC_RADIO2 (ダブル) sets the
  // double flag.
  return preview::Beads(source, p[0], p[1], p[2] * 0.1, p[3], IsDlgButtonChecked(IDC_RADIO2) != 0);
}
