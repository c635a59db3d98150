// The custom filter dialog: an 11 x 11 kernel typed into a grid of edits and
// the weight that divides its sums, previewed on a region while the preview
// box is ticked. The preview reads the edits as they stand at every change;
// OK checks them (whole numbers, cells -255 .. 255, weight 1 .. 3200). The
// caller runs DoModal and reads m_nKernel (top row first) and m_nWeight
// after IDOK; opened and confirmed at once they hand back the identity.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CCustomFilterDlg : public CEffectPreviewDlg {
 public:
  explicit CCustomFilterDlg(QWidget* parent = nullptr);

  int m_nKernel[121] = {};  // index row x 11 + column, row 0 at the top
  int m_nWeight = 1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;

 private:
  void OnResetKernel();
};
