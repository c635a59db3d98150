// The blur dialog: one strength for blur (m_mode 1), sharpen (2), strong
// blur (3) and the gaussians on both axes (4), rows only (5) and columns
// only (6). In modes 1 to 3 the slider is a level 1 .. 5; in modes 4 to 6
// the standard deviation 3 .. 30, starting at the stored "bokashi" /
// "gauss_ar" (5 at first). Another mode keeps the template's caption and
// previews nothing. The caller sets m_mode, runs DoModal and reads
// m_nStrength after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CBlurDlg : public CEffectPreviewDlg {
 public:
  explicit CBlurDlg(QWidget* parent = nullptr);

  int m_nStrength = 0;  // slider 1066
};
