// The Japanese paper dialog (和紙): the radius (半径, 1 .. 7, 3), the hidden
// rank (0 .. 48, 24) and the roughness (粗さ, 2 .. M / 10 starting at
// M / 100, M the image's larger side; on pictures under 20 pixels the range
// is 2 .. 2), previewed on a region as the scatter followed by the rank.
// Releasing the radius slider with the mouse re-ranges the rank to the new
// window and puts it on its median; the keyboard leaves the rank, and a
// rank beyond the window previews the scatter alone, as the effect then
// leaves the picture unranked. The caller reads m_nRoughness, m_nRadius and
// m_nBrightness after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CJapanesePaperDlg : public CEffectPreviewDlg {
 public:
  explicit CJapanesePaperDlg(QWidget* parent = nullptr);

  int m_nRadius = 0;      // slider 1066
  int m_nBrightness = 0;  // slider 1067 (hidden)
  int m_nRoughness = 0;   // slider 1068

 protected:
  void InitSliders() override;

 private:
  void OnRadiusReleased();
};
