// How the cut-out workflow refreshes the three views: refit after a new
// picture, repaint the visible picture after a cut, and repaint only the
// re-cut box after a point edit.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/document/CSorrelinDoc.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace cutout_views {

inline void Refit(PointEditView* view) {
  if (!view) return;
  view->UpdateFitScale();
  view->UpdateScrollSizes();
  view->Invalidate(TRUE);
}

inline void InvalidateWhole(std::initializer_list<PointEditView*> views) {
  for (PointEditView* view : views)
    if (view) view->Invalidate(TRUE);
}

inline void InvalidateVisibleImage(PointEditView* view) {
  if (!view) return;
  const CRect visible = view->GetVisibleImageRect();
  view->InvalidateRect(&visible, TRUE);
}

// The box (stored rows, right and bottom exclusive) in the view's client
// pixels. The mapped edges stop one image row short of the box's lowest
// row, so the area is widened by one scaled row to repaint all of it.
inline void InvalidateBox(const CSorrelinDoc& doc, PointEditView* view, const CRect& box) {
  if (!view) return;
  const CPoint scroll = view->m_bFit ? CPoint(0, 0) : view->GetScrollPosition();
  const CRect r = doc.ImageBoxToViewRect(box.left, box.top, box.right, box.bottom, view->m_fScale, scroll.x,
                                         scroll.y);
  const int row = static_cast<int>(std::ceil(view->m_fScale)) + 1;
  CRect area(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right) + row,
             std::max(r.top, r.bottom) + row);
  view->InvalidateRect(&area, TRUE);
}

}  // namespace cutout_views
