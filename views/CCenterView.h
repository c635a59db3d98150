// The piece view: shows the cut-out piece (the cut image's over layer),
// with its own zoom, its own show-points setting and the shared point
// editing.
#pragma once

#include "views/PointEditor.h"

class CCenterView : public PointEditView {
 public:
  explicit CCenterView(QWidget* parent = nullptr);
  ~CCenterView() override;

  // Scroll sizes 100 x 100 and scale 1.0; the zoom mode stays.
  void OnInitialUpdate() override;

 protected:
  CQvImage* FitImage() const override;
  CQvImage* ScrollImage() const override;
  bool CanZoom() const override;
  CQvImage* PictureImage() const override;
  bool DrawPicture(CDC* dc) override;
};

extern CCenterView* g_pCenterView;
