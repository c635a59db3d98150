// The remainder view: shows the image with the cut region filled (the cut
// image's pixels), with its own zoom, its own show-points setting and the
// shared point editing. It also follows the photo mosaic: the tile under a
// point selects that tile's material in the history list.
#pragma once

#include "views/PointEditor.h"

class CDKPView : public PointEditView {
 public:
  explicit CDKPView(QWidget* parent = nullptr);
  ~CDKPView() override;

  // Scroll sizes 100 x 100, scale 1.0, no tile selected yet; the zoom mode
  // stays.
  void OnInitialUpdate() override;

  // The mosaic tile under a client point: remembers its column and row and,
  // when it is another tile than last time, selects its material in the
  // history list and shows the position in the status bar. Only while this
  // view holds the mouse capture and the mosaic result is shown.
  void TrackMosaicTile(CPoint client);
  void TrackMosaicTileAt(int x, int y) { TrackMosaicTile(CPoint(x, y)); }
  // Mouse movement drags the selected point as in every view and, while the
  // button holds the mouse here, follows the mosaic's tiles under it.
  void OnMouseMove(UINT flags, CPoint point) override;

  // The photo-mosaic tile last tracked.
  int m_nTileCol = 0;
  int m_nTileRow = 0;
  int m_bTracking = 0;    // re-entry guard of TrackMosaicTile
  int m_nLastTile = -1;   // tile whose material was selected last

 protected:
  CQvImage* FitImage() const override;
  CQvImage* ScrollImage() const override;
  bool CanZoom() const override;
  CQvImage* PictureImage() const override;
  bool DrawPicture(CDC* dc) override;
};

extern CDKPView* g_pDKPView;
