/*
 * Base of the outline and sketch dialogs: binds the sensitivity and strength sliders and the nine
 * direction buttons, checks the first direction on open and exchanges the checked index into
 * m_nDirection.
 */
#include "effects/edges/CEdgeDirectionDlg.h"

#include "res/effects/OutlineTemplate.h"

using namespace res::effects;

CEdgeDirectionDlg::CEdgeDirectionDlg(const res::DialogTemplate& tpl, int strengthBox, int sensitivityLabel,
                                     int strengthLabel, QWidget* parent)
    : CEffectPreviewDlg(tpl, parent) {
  BindSlider({.slider = IDC_EDGE_SENSITIVITY,
              .valueBox = IDC_EDGE_SENSITIVITY_VALUE,
              .member = &m_nSensitivity,
              .release = ReleaseAction::Own,
              .label = sensitivityLabel,
              .onRelease = [this] {
                InvalidatePreview();
                // Runs only when the sensitivity slider is released. The strength's top becomes
                // the sensitivity's current position, so strength stays within the outline
                // kernel's 1 .. level range.
                SetTrackbarRange(IDC_EDGE_STRENGTH, 1, GetTrackbarPos(IDC_EDGE_SENSITIVITY), true);
              }});
  BindSlider({.slider = IDC_EDGE_STRENGTH, .valueBox = strengthBox, .member = &m_nStrength, .label = strengthLabel});
  for (int id : kEdgeDirectionIds) InvalidateOn({id});
}

int CEdgeDirectionDlg::CheckedDirection() const {
  // Loops over nine ids, the hidden centre included, so the index matches kernels::EdgeDirection.
  for (int i = 0; i < 9; ++i)
    if (IsDlgButtonChecked(kEdgeDirectionIds[i])) return i;
  return -1;
}

BOOL CEdgeDirectionDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckDlgButton(kEdgeDirectionIds[0], 1);
  return TRUE;
}

void CEdgeDirectionDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kEdgeDirectionIds[0], m_nDirection);
}
