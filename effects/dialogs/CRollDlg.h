// The roll and rotate dialog: roll around a vertical axis (m_mode 1) or a
// horizontal one (2), and the picture turned like a card about its vertical
// (3) or horizontal (4) centre line with the uncovered margins in a
// background colour. Its one frame, 1064, fitted to the picture's
// proportions when the dialog opens, shows the whole picture scaled to fit
// with the effect applied (effects/previews/RollPreviews.h); there is no
// region and no thumbnail drag. The caller sets m_mode, runs DoModal and
// reads m_nShift and m_nAngle after IDOK. In modes 3 and 4 the colour comes
// from, and a chosen colour goes at once to, "color"/"kaiten_h" or
// "kaiten_v".
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CRollDlg : public CEffectPreviewDlg {
 public:
  explicit CRollDlg(QWidget* parent = nullptr);

  int m_nShift = 0;  // slider 1066 "陰影"
  int m_nAngle = 0;  // slider 1067 "角度", degrees
  COLORREF m_crColor = 0xFFFFFF;     // background of modes 3 and 4
  QWidget* m_pColorButton = nullptr;  // button 1059

  void OnColorButton();

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;

 private:
  // The profile key of the mode's colour, nullptr in the roll modes.
  const char* ColourKey() const;
  void PaintSwatch();
};
