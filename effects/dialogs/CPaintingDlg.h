// The painting dialog (絵画): the radius (半径, 1 .. 7, 3) and the rank
// (明るさ, 0 .. (2r + 1)^2 - 1, the median 24 at first), previewed on a
// region. Every change of the radius, by mouse or keyboard, re-ranges the
// rank slider and puts it on the new window's median. The caller reads
// m_nRadius and m_nBrightness after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CPaintingDlg : public CEffectPreviewDlg {
 public:
  explicit CPaintingDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;      // slider 1066
  int m_nBrightness = 0;  // slider 1067
};
