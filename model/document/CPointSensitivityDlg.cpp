/*
 * Runs the insertion-sensitivity slider. OnInitDialog bounds it to kMinSensitivity to
 * kMaxSensitivity and places it at the stored profile value. SliderDrawn then shows each position
 * with its pixel suffix and writes it back to the profile. The data exchange hands the final
 * position to m_nSensitivity.
 */
#include "model/document/CPointSensitivityDlg.h"

#include <string>

#include "platform/ui/Profile.h"
#include "res/CutOutResources.h"

using namespace res::cutout;

CPointSensitivityDlg::CPointSensitivityDlg(QWidget* parent) : CDialog(kPointSensitivityTemplate, parent) {
  OnChanged(IDC_SENSITIVITY_SLIDER, [this] { SliderDrawn(); });
}

int CPointSensitivityDlg::StoredSensitivity() {
  return ui::GetProfileIntInRange("c_limit_distance", "c_limit_distance", 10, kMinSensitivity, kMaxSensitivity);
}

BOOL CPointSensitivityDlg::OnInitDialog() {
  // While the flag is false, change callbacks fired by the base setup, range and position calls
  // neither show nor store a value.
  m_bReady = false;
  CDialog::OnInitDialog();
  SetTrackbarRange(IDC_SENSITIVITY_SLIDER, kMinSensitivity, kMaxSensitivity, false);
  SetTrackbarPos(IDC_SENSITIVITY_SLIDER, StoredSensitivity());
  m_bReady = true;
  SliderDrawn();
  return TRUE;
}

void CPointSensitivityDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_SENSITIVITY_SLIDER, m_nSensitivity);
}

void CPointSensitivityDlg::SliderDrawn() {
  // Also skips the update while the slider control does not exist.
  if (!m_bReady || !GetDlgItem(IDC_SENSITIVITY_SLIDER)) return;
  const int position = GetTrackbarPos(IDC_SENSITIVITY_SLIDER);
  SetDlgItemText(IDC_SENSITIVITY_VALUE, std::to_string(position) + kPixelsSuffix);
  ui::WriteProfileInt("c_limit_distance", "c_limit_distance", position);
}
