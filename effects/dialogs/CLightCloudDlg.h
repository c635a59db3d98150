// The light-diffusion dialog クラウド: every bright pixel glows over the
// whole disc of the radius. The caller reads m_nRadius and m_nThreshold.
#pragma once

#include "effects/dialogs/CLightDiffusionDlg.h"

class CLightCloudDlg : public CLightDiffusionDlg {
 public:
  explicit CLightCloudDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;     // slider 1066, 1 .. 150
  int m_nThreshold = 0;  // slider 1067, 0 .. 255
};
