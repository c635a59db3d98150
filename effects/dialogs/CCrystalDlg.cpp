/*
 * Sets up the crystal dialog: three sliders for radius, light and shade, and an up/down type radio
 * pair exchanged into m_nType. The preview reads the radio buttons directly. Up is checked on
 * opening, and clicking either button redraws the preview.
 */
#include "effects/dialogs/CCrystalDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/CrystalTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{3, 100, 10}, {0, 255, 100}, {0, 255, 100}}, {}, nullptr},
};

}  // namespace

CCrystalDlg::CCrystalDlg(QWidget* parent) : CEffectPreviewDlg(kCrystalTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nLight});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nShade});
  SetModes(kModes);
  InvalidateOn({IDC_CRYSTAL_UP, IDC_CRYSTAL_DOWN});
}

BOOL CCrystalDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckRadioButton(IDC_CRYSTAL_UP, IDC_CRYSTAL_DOWN, IDC_CRYSTAL_UP);
  return TRUE;
}

void CCrystalDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_CRYSTAL_UP, m_nType);
}

preview::Region CCrystalDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const bool up = IsDlgButtonChecked(IDC_CRYSTAL_UP) != 0;
  // With neither type checked the region is shown unchanged.
  if (!up && !IsDlgButtonChecked(IDC_CRYSTAL_DOWN)) return source;
  const SliderPositions p = ReadSliders();
  // The shade is the position x 0.1, so 100 gives 10.0.
  return preview::Crystal(source, p[0], p[1], p[2] * 0.1, up);
}
