// The blinds dialog: the stripe width (幅, 10 .. 150) and the brightness
// step of each ramp (明暗, -255 .. 255 tenths of a level per pixel), all 30
// at the start, previewed on a region with the stripes' phase counted from
// the region's edges. m_mode 0 .. 5 chooses the stripes (横方向, 縦方向,
// 左斜め, 右斜め, and the two-direction 縦横 and 両斜め, which show the second
// step 明暗２); another mode keeps the template's caption and controls and
// previews nothing. The caller sets m_mode and reads the members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CBlindDlg : public CEffectPreviewDlg {
 public:
  explicit CBlindDlg(QWidget* parent = nullptr);

  int m_nWidth = 0;   // slider 1066
  int m_nShade1 = 0;  // slider 1067
  int m_nShade2 = 0;  // slider 1068, modes 4 and 5
};
