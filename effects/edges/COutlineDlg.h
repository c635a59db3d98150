// The outline dialog "輪郭を描く": one of eight directions, the detection
// sensitivity (the kernel's level, 1 .. 5, 3) and strength (1 .. the
// sensitivity, 2; until the sensitivity slider is first released the range
// is 1 .. 3), previewed on a region with the kernel the command uses. The
// caller runs DoModal and reads m_nDirection, m_nSensitivity and m_nStrength
// after IDOK.
#pragma once

#include "effects/edges/CEdgeDirectionDlg.h"

class COutlineDlg : public CEdgeDirectionDlg {
 public:
  explicit COutlineDlg(QWidget* parent = nullptr);

 protected:
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
