// The light-diffusion dialog ライン: every bright pixel glows along one line
// through it (0 degrees horizontal, positive rising to the right). The
// caller reads m_nRadius, m_nAngle and m_nThreshold.
#pragma once

#include "effects/dialogs/CLightDiffusionDlg.h"

class CLightLineDlg : public CLightDiffusionDlg {
 public:
  explicit CLightLineDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;     // slider 1066, 1 .. 150
  int m_nAngle = 0;      // slider 1067, -90 .. 90 degrees
  int m_nThreshold = 0;  // slider 1068, 0 .. 255
};
