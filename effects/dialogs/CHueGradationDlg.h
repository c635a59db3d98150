// The hue gradation dialog: the base hue, the interval and, for the
// hexagons, the side of the cells of the seven hue gradations (m_mode 0
// horizontal, 1 vertical, 2 left diagonal, 3 concentric, 4 rotation, 5
// right diagonal, 6 hexagon rotation), previewed on a region of the image.
// The caller sets m_mode, runs DoModal and reads the three members after
// IDOK; the rotation and hexagon commands pass five times the interval.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CHueGradationDlg : public CEffectPreviewDlg {
 public:
  explicit CHueGradationDlg(QWidget* parent = nullptr);

  int m_nBaseHue = 0;   // slider 1066, -180 .. 180
  int m_nInterval = 0;  // slider 1067, 1 .. 30 (1 .. 6 in modes 4 and 6)
  int m_nSide = 0;      // slider 1068, 5 .. 100

 protected:
  void InitSliders() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
