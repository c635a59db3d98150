// The light-diffusion dialog スノー: every bright pixel glows along three
// lines through it. The caller reads m_nRadius, m_nAngle1, m_nAngle2,
// m_nAngle3 and m_nThreshold.
#pragma once

#include "effects/dialogs/CLightDiffusionDlg.h"

class CLightSnowDlg : public CLightDiffusionDlg {
 public:
  explicit CLightSnowDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;     // slider 1066, 1 .. 150
  int m_nAngle1 = 0;     // slider 1067, -90 .. 90 degrees
  int m_nAngle2 = 0;     // slider 1068, -90 .. 90 degrees
  int m_nAngle3 = 0;     // slider 1069, -90 .. 90 degrees
  int m_nThreshold = 0;  // slider 1070, 0 .. 255
};
