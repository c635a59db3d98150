// The liquid dialog: molten metal in grey (m_mode 0) or colour (1), with
// the softness (1 .. 5 blur passes) and the gloss (10 .. 70, shown less
// 10), and the illustration (2), with the effect's weight (31 .. 150, shown
// less 30) and the gloss (30 .. 70, shown less 30). Each slider starts at
// the low end of its range. The previews use 80 - gloss as the curve's
// depth. The caller sets m_mode and reads m_nSoftness and m_nGloss.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CLiquidDlg : public CEffectPreviewDlg {
 public:
  explicit CLiquidDlg(QWidget* parent = nullptr);

  int m_nSoftness = 0;  // slider 1066
  int m_nGloss = 0;     // slider 1067
};
