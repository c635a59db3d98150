/*
 * Binds three sliders and twelve pattern buttons, and any button repaints the preview. The mode
 * table sets only the slider ranges, while ComputePreview builds the weave from the first checked
 * pattern and the three positions.
 */
#include "effects/dialogs/CWeaveDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/WeaveTemplate.h"

using namespace res::effects;

namespace {

// Radius runs 3 .. 100 from 10; light and shade run 0 .. 255 from 100.
const std::vector<SliderSetup> kSliders{{3, 100, 10}, {0, 255, 100}, {0, 255, 100}};

const EffectMode kModes[] = {
    {0, "縦横組織", kSliders, {}, nullptr},
    {kAnyMode, nullptr, kSliders, {}, nullptr},
};

}  // namespace

CWeaveDlg::CWeaveDlg(QWidget* parent) : CEffectPreviewDlg(kWeaveTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nLight});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nShade});
  SetModes(kModes);
  for (int id : kWeavePatternIds) InvalidateOn({id});
}

BOOL CWeaveDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckDlgButton(kWeavePatternIds[0], 1);
  return TRUE;
}

void CWeaveDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kWeavePatternIds[0], m_nPattern);
}

preview::Region CWeaveDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  int index = -1;
  // If no button is checked, the region is returned unchanged.
  for (int i = 0; i < 12 && index < 0; ++i)
    if (IsDlgButtonChecked(kWeavePatternIds[i])) index = i;
  if (index < 0) return source;
  const SliderPositions p = ReadSliders();
  // The shade position is not passed as it is: WeavePreviewShadeFactor combines it with the
  // pattern index, and the index also becomes the pattern code.
  return preview::Weave(source, p[0], p[1], preview::WeavePreviewShadeFactor(index, p[2]),
                        preview::WeavePatternCode(index));
}
