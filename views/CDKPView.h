// The remainder view: shows the image with the cut region filled (the cut
// image's pixels); it also follows the photo mosaic's tile under the cursor.
#pragma once

#include "views/ViewPane.h"

class CDKPView : public ViewPane {
 public:
  explicit CDKPView(QWidget* parent = nullptr);
  ~CDKPView() override;

  void OnInitialUpdate() override;

  float m_fScale = 1.0f;
  int m_bFit = 0;
  // The photo-mosaic tile last tracked, in tile columns and tile rows
  // counted from the bottom of the picture.
  int m_nTileCol = 0;
  int m_nTileRow = 0;
};

extern CDKPView* g_pDKPView;
