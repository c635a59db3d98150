// The button dialog (ボタン): the button's height (0 .. half the image's
// shorter side, a tenth of it at the start) and the brightness of the left
// and right bands and of the top and bottom bands (-255 .. 255, 128). Its
// one picture shows the whole image, fitted to its proportions, with the
// relief applied at that scale (the height scaled with it). No preview
// region and no thumbnail drag. The caller reads the members after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CButtonEffectDlg : public CEffectPreviewDlg {
 public:
  explicit CButtonEffectDlg(QWidget* parent = nullptr);

  int m_nHeight = 0;          // slider 1066
  int m_nSideBrightness = 0;  // slider 1067
  int m_nTopBrightness = 0;   // slider 1068

 protected:
  BOOL OnInitDialog() override;
  void InitSliders() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
