// The tone dialog: one value for contrast (m_mode 1), brightness (2),
// posterization (3) or two-tone (4), previewed on a region of the image.
// The caller sets m_mode, runs DoModal and reads m_nValue after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CToneDlg : public CEffectPreviewDlg {
 public:
  explicit CToneDlg(QWidget* parent = nullptr);

  int m_nValue = 0;  // slider 1066
};
