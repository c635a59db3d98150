// The spray-move dialog: a direction from six, a radius, and for the last
// direction a centre picked by clicking on the picture. It fills most of
// the screen and previews the effect on the whole picture, scaled down to
// fit its large view, instead of on a region at 100 %. After OK the command
// reads m_nDirection, m_nRadius and, for direction 5, m_ptCenter.
#pragma once

#include <vector>

#include "effects/dialogs/CEffectPreviewDlg.h"

class Surface;

class CSprayMoveDlg : public CEffectPreviewDlg {
 public:
  explicit CSprayMoveDlg(QWidget* parent = nullptr);

  // The centre of direction 5 in image pixels, y counted from the bottom
  // row; (0, 0) when the dialog opens; not limited to the picture.
  CPoint m_ptCenter;
  int m_nDirection = 0;  // the list's selection, 0 .. 5
  int m_nRadius = 0;     // slider 1066

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void LayOut();
  // The picture's scale in the view, whose client size is given.
  float ViewScale(int cw, int ch) const;
  // The effect on the view's pixels, drawn over the view.
  void PreviewSprayMove(CPoint centre, const Surface& source, Surface& view, int radius);

  // The view's pixels as the preview first read them, rows bottom first;
  // the picture does not change while the dialog is open.
  std::vector<BYTE> sourceCache_;
};
