/*
 * Builds the random shape mosaic dialog, whose only slider takes its range from caller-set members
 * and whose preview scales the fineness to the preview frame before asking for the mosaic.
 */
#include "effects/dialogs/CRandomShapeMosaicDlg.h"

#include "effects/previews/MosaicPreviews.h"
#include "res/effects/RandomShapeMosaicTemplate.h"

using namespace res::effects;

namespace {

// The slider's range comes from the caller (InitSliders).
const EffectMode kModes[] = {
    {0, "ランダムな三角形", {}, {}, nullptr},
    {1, "ランダムな四角形", {}, {}, nullptr},
    {kAnyMode, nullptr, {}, {}, nullptr},
};

}  // namespace

CRandomShapeMosaicDlg::CRandomShapeMosaicDlg(QWidget* parent)
    : CEffectPreviewDlg(kRandomShapeMosaicTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nFineness});
  SetModes(kModes);
}

void CRandomShapeMosaicDlg::InitSliders() {
  CEffectPreviewDlg::InitSliders();
  SetTrackbarRange(IDC_SLIDER1, m_nMin, m_nMax, true);
  // A range of 10 .. 50 starts at 30.
  SetTrackbarPos(IDC_SLIDER1, (m_nMin + m_nMax) / 2);
}

CSize CRandomShapeMosaicDlg::PreviewGrid(int fineness, int frameWidth) const {
  // With no image width the grid is 0 x 0, and no division by zero happens.
  if (m_nImageWidth <= 0) return CSize(0, 0);
  // Frame 200, fineness 30 and a 600 x 400 image give 10 columns and 6 rows; integer division
  // truncates.
  const int columns = frameWidth * fineness / m_nImageWidth;
  return CSize(columns, columns * m_nImageHeight / m_nImageWidth);
}

preview::Region CRandomShapeMosaicDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const CSize grid = PreviewGrid(ReadSliders()[0], PreviewFrameSize().cx);
  return preview::RandomShapeMosaic(source, m_mode, grid.cx, grid.cy);
}
