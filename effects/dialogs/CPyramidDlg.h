// The square-pyramid dialog (四角錘): block width and length (1 .. 50,
// 10; the diamond is four times that in pixels) and the apex (centre X and
// Y, each ranging from its block slider's value to three times it, 20),
// previewed on a region. A centre slider is re-ranged whenever its block
// slider changes, by mouse or keyboard; a position outside the new range
// moves to its nearer end. The preview is computed with the controls
// disabled. The caller reads the four members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CPyramidDlg : public CEffectPreviewDlg {
 public:
  explicit CPyramidDlg(QWidget* parent = nullptr);

  int m_nBlockWidth = 0;   // slider 1066
  int m_nBlockLength = 0;  // slider 1067
  int m_nCenterX = 0;      // slider 1068
  int m_nCenterY = 0;      // slider 1069

 protected:
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
