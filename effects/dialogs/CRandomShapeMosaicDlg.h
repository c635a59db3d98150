// The random shape mosaic dialog (ランダムな三角形 in mode 0, ランダムな四角形
// in mode 1): the fineness, the number of shape columns across the image,
// previewed on a region of the image. The caller sets m_mode, the image's
// size and the slider's range before DoModal and reads m_nFineness after
// IDOK (effects/commands/RandomShapeGrid.h gives the range).
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CRandomShapeMosaicDlg : public CEffectPreviewDlg {
 public:
  explicit CRandomShapeMosaicDlg(QWidget* parent = nullptr);

  int m_nImageWidth = 0;
  int m_nImageHeight = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nFineness = 0;  // slider 1066

  // The preview's grid for fineness f on a preview frame frameWidth pixels
  // wide: (frameWidth x f) / image width columns, so that a preview cell is
  // about as wide as a result cell, and columns x image height / image width
  // rows.
  CSize PreviewGrid(int fineness, int frameWidth) const;

 protected:
  void InitSliders() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
