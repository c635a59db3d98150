/*
 * Edits a facet width, a facet length and a shape for the glass effect. One mode, for any m_mode,
 * puts both sliders at 3 .. 30 starting at 10. Clicking any shape button repaints the preview.
 * After the base init, the triangle button is checked, and DDX_Radio stores the chosen button's
 * index in m_nShape. The preview draws triangles, rhombuses or hexagons from the first checked
 * button.
 */
#include "effects/dialogs/CGlassEffectDlg.h"

#include "effects/previews/GlassPreviews.h"
#include "res/effects/GlassEffectTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {{kAnyMode, nullptr, {{3, 30, 10}, {3, 30, 10}}, {}, nullptr}};

}  // namespace

CGlassEffectDlg::CGlassEffectDlg(QWidget* parent) : CEffectPreviewDlg(kGlassEffectTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nWidth});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nLength});
  SetModes(kModes);
  InvalidateOn({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3});
}

BOOL CGlassEffectDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  // The triangles are checked after the base init, so that a shape is already chosen when the
  // dialog first shows.
  CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
  return TRUE;
}

void CGlassEffectDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO1, m_nShape);
}

preview::Region CGlassEffectDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const SliderPositions p = ReadSliders();
  if (IsDlgButtonChecked(IDC_RADIO1)) return preview::GlassTriangles(source, p[0], p[1]);
  if (IsDlgButtonChecked(IDC_RADIO2)) return preview::GlassRhombuses(source, p[0], p[1]);
  if (IsDlgButtonChecked(IDC_RADIO3)) return preview::GlassHexagons(source, p[0], p[1]);
  // With no shape button checked, the source comes back unchanged.
  return source;
}
