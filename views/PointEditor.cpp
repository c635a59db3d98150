/*
 * Shared zoom, drawing and point editing for the three views. Each subclass supplies its images
 * through FitImage, ScrollImage, PictureImage and DrawPicture, and its command ids through Ids.
 * The polygon's points live in the document: every edit changes them there, then invalidates the
 * affected point boxes and segment bands in each registered view found through the three global
 * view pointers. The main view holds the shared drag state, and the arrow keys drive the same
 * press, drag and release path with m_bNoDrag set.
 */
#include "views/PointEditor.h"

#include <QCursor>
#include <QKeyEvent>

#include <algorithm>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/qt/CommandUi.h"
#include "platform/ui/Host.h"
#include "res/ViewResources.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

constexpr COLORREF kGrey = RGB(102, 102, 102);

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

}  // namespace

PointEditView::PointEditView(const Ids& ids, QWidget* parent) : ViewPane(parent), m_ids(ids) {
  // Fit and actual size are checked as a pair from m_bFit and enabled only while the subclass can
  // zoom.
  BindCommand(ids.fit, [this] { OnViewFit(); });
  BindUpdate(ids.fit, [this](ui::CmdUI& cmd) {
    cmd.SetCheck(m_bFit ? 1 : 0);
    cmd.Enable(CanZoom());
  });
  BindCommand(ids.actualSize, [this] { OnViewActualSize(); });
  BindUpdate(ids.actualSize, [this](ui::CmdUI& cmd) {
    cmd.SetCheck(m_bFit ? 0 : 1);
    cmd.Enable(CanZoom());
  });
  BindCommand(ids.refresh, [this] { OnViewRefresh(); });
  BindCommand(ids.pointDelete, [this] { OnPointDelete(); });
  BindCommand(ids.pointSnap, [this] { OnPointSnap(); });
  BindCommand(ids.showPoints, [this] { OnShowPoints(); });
  BindCommand(ids.hidePoints, [this] { OnHidePoints(); });
  BindUpdate(ids.showPoints, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_bShowPoints ? 1 : 0); });
  BindUpdate(ids.hidePoints, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_bShowPoints ? 0 : 1); });
}

PointEditView::~PointEditView() = default;

// ---- zoom ----------------------------------------------------------------------------

void PointEditView::UpdateFitScale() {
  const CQvImage* image = FitImage();
  // Actual size, no image, or an image with a zero side all give scale 1.
  if (!m_bFit || image == nullptr || image->width <= 0 || image->height <= 0) {
    m_fScale = 1.0f;
    return;
  }
  const CRect client = GetClientRect();
  const float sx = static_cast<float>(client.Width()) / static_cast<float>(image->width);
  const float sy = static_cast<float>(client.Height()) / static_cast<float>(image->height);
  // The smaller ratio fits the whole image with its proportions kept: a 1000 x 500 image in an 800
  // x 600 client gives min(0.8, 1.2) = 0.8.
  m_fScale = std::min(sx, sy);
}

void PointEditView::UpdateScrollSizes() {
  const CQvImage* image = ScrollImage();
  // Fit mode needs no scrolling; actual size scrolls over the image size minus one in each
  // direction.
  if (m_bFit || image == nullptr) SetScrollSizes(CSize(0, 0));
  else SetScrollSizes(CSize(image->width - 1, image->height - 1));
}

void PointEditView::RemeasureKeptPicture() {
  // A no-op without any image, so a view keeps the scale and scroll sizes its initial update set.
  if (FitImage() == nullptr && ScrollImage() == nullptr) return;
  UpdateFitScale();
  UpdateScrollSizes();
  Invalidate(TRUE);
}

CRect PointEditView::GetVisibleImageRect() const {
  // Always measured on the document's main image, whichever view asks.
  const CQvImage* image = g_pDoc ? g_pDoc->m_pImage : nullptr;
  if (image == nullptr) return CRect();
  const CRect picture(0, 0, static_cast<int>(image->width * m_fScale), static_cast<int>(image->height * m_fScale));
  CRect visible;
  // Clipped to the client rectangle, so an image smaller than the client gives just its scaled
  // extent.
  visible.IntersectRect(picture, GetClientRect());
  return visible;
}

CRect PointEditView::GetScrolledClientRect() const {
  CRect part = GetClientRect();
  const CPoint scroll = GetScrollPosition();
  part.OffsetRect(scroll.x, scroll.y);
  return part;
}

CRect PointEditView::GetPaintPart(CDC* dc) const {
  CRect clip;
  dc->GetClipBox(&clip);
  CRect part;
  // The logical rectangle to draw in actual size: the scrolled client area within the DC's clip
  // box.
  part.IntersectRect(GetScrolledClientRect(), clip);
  return part;
}

void PointEditView::OnViewFit() {
  // A repeated command returns early, so OnZoomChanged runs only on a real change.
  if (m_bFit) return;
  m_bFit = true;
  UpdateFitScale();
  UpdateScrollSizes();
  Invalidate(TRUE);
  OnZoomChanged();
}

void PointEditView::OnViewActualSize() {
  if (!m_bFit) return;
  m_bFit = false;
  UpdateFitScale();
  UpdateScrollSizes();
  Invalidate(TRUE);
  OnZoomChanged();
}

void PointEditView::OnSize(int, int) {
  if (!CanZoom()) return;
  // Splitter drags resize in bursts; the short wait lets them settle.
  ui::host().Sleep(100);
  UpdateFitScale();
  UpdateScrollSizes();
}

// ---- point geometry ------------------------------------------------------------------

CPoint PointEditView::ImageToClient(CPoint image) const {
  const CPoint scroll = GetScrollPosition();
  // Scales first, then subtracts the scroll offset: image x 200 at scale 0.5, scrolled by 30,
  // lands at client x 70.
  return CPoint(static_cast<int>(image.x * m_fScale - scroll.x), static_cast<int>(image.y * m_fScale - scroll.y));
}

CPoint PointEditView::ClientToImage(CPoint client) const {
  const CPoint scroll = GetScrollPosition();
  // The inverse of ImageToClient, truncated toward zero.
  return CPoint(static_cast<int>(client.x / m_fScale + scroll.x), static_cast<int>(client.y / m_fScale + scroll.y));
}

CRect PointEditView::GetPointRect(int index) const {
  if (g_pDoc == nullptr || index < 0 || index >= g_pDoc->GetPointCount()) return CRect();
  const CPoint c = ImageToClient(g_pDoc->m_points[index]);
  // A 10 x 10 box centred on the point, used by hit tests and repaints alike.
  return CRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5);
}

BOOL PointEditView::IsOnPoint(CPoint client, int index) const {
  // -1 means no point is selected, so nothing is hit.
  if (index == -1) return FALSE;
  return GetPointRect(index).PtInRect(client) ? TRUE : FALSE;
}

void PointEditView::BuildSegmentRegion(int segment, int halfWidth) {
  // The document's six hit-band corners, mapped to this view's client coordinates, form the region
  // that RepaintSegment and KeepBands use.
  g_pDoc->BuildSegmentHitBand(segment, halfWidth, TRUE);
  for (int k = 0; k < 6; ++k) m_segmentPoints[k] = ImageToClient(g_pDoc->m_hitBandPoints[k]);
  m_rgnSegment.DeleteObject();
  m_rgnSegment.CreatePolygonRgn(m_segmentPoints, 6, ALTERNATE);
}

int PointEditView::HitTestSegment(int x, int y) {
  CSorrelinDoc* doc = g_pDoc;
  const int n = doc->GetPointCount();
  // Widens the band by one pixel per pass, so the segment hit at the narrowest band wins, up to
  // the document's limit distance. The loop body always runs at least once.
  int band = 1;
  do {
    for (int j = 0; j < n; ++j) {
      doc->BuildSegmentHitBand(j, band, TRUE);
      if (doc->m_rgnHitBand.PtInRegion(x, y)) return j;
    }
    ++band;
  } while (band < doc->m_nLimitDistance);
  // Only a miss reaches this line, recording the final band plus 5 as the margin that segment
  // repaints use.
  doc->m_nBandMargin = band + 5;
  return -1;
}

// ---- drawing -------------------------------------------------------------------------

void PointEditView::OnDraw(CDC* dc) {
  const CRect client = GetClientRect();
  // The DC is prepared with the scroll offset; the client area in logical
  // coordinates starts at the scroll position.
  dc->FillSolidRect(GetScrolledClientRect(), kGrey);
  const CQvImage* picture = PictureImage();
  if (picture == nullptr) return;
  // Greys the area from the picture origin out to the larger of the image and client extents,
  // before the picture is drawn over its part.
  dc->FillSolidRect(CRect(0, 0, std::max(picture->width, client.right), std::max(picture->height, client.bottom)),
                    kGrey);
  // A false return leaves only the grey, with no points or lines.
  if (!DrawPicture(dc)) return;
  DrawPoints(dc);
  DrawPolygonLines(dc);
}

void PointEditView::DrawPoints(CDC* dc) {
  for (int i = 0; i < g_pDoc->GetPointCount(); ++i) DrawPoint(dc, i);
}

void PointEditView::DrawPoint(CDC* dc, int index) {
  if (!m_bShowPoints) return;
  const CSorrelinDoc& doc = *g_pDoc;
  // Each point is drawn in its own colour, taken from the document's per-point colour arrays.
  CPen pen(PS_SOLID, 1, RGB(doc.m_pointR[index], doc.m_pointG[index], doc.m_pointB[index]));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(GetStockBrush(NULL_BRUSH));
  const int oldRop = dc->SetROP2(R2_COPYPEN);
  const float x = doc.m_points[index].x * m_fScale;
  const float y = doc.m_points[index].y * m_fScale;
  auto ellipse = [&](float l, float t, float r, float b) {
    dc->Ellipse(static_cast<int>(x + l), static_cast<int>(y + t), static_cast<int>(x + r), static_cast<int>(y + b));
  };
  ellipse(-5, -5, 5, 5);
  // The selected point gets four small circles inside its outline.
  if (index == doc.m_nCurPoint) {
    ellipse(-5, -5, -1, -1);
    ellipse(1, -5, 5, -1);
    ellipse(-5, 1, -1, 5);
    ellipse(1, 1, 5, 5);
  }
  dc->SetROP2(oldRop);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void PointEditView::DrawPolygonLines(CDC* dc) {
  const int n = g_pDoc->GetPointCount();
  if (n < 2) return;
  for (int i = 0; i + 1 < n; ++i) DrawSegmentLine(dc, i, i + 1);
  // Three or more points close the polygon with a last line back to point 0; two points give a
  // single line.
  if (n >= 3) DrawSegmentLine(dc, n - 1, 0);
}

void PointEditView::DrawSegmentLine(CDC* dc, int i, int j) {
  DrawRubberBand(dc, i, j, 0, 0);
}

void PointEditView::DrawRubberBand(CDC* dc, int i, int j, int scrollX, int scrollY) {
  const std::vector<CPoint>& points = g_pDoc->m_points;
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&white);
  // With the XOR pen, drawing the same line twice restores the pixels, which the drag relies on.
  const int oldRop = dc->SetROP2(R2_XORPEN);
  dc->MoveTo(static_cast<int>(points[i].x * m_fScale - scrollX), static_cast<int>(points[i].y * m_fScale - scrollY));
  dc->LineTo(static_cast<int>(points[j].x * m_fScale - scrollX), static_cast<int>(points[j].y * m_fScale - scrollY));
  dc->SetROP2(oldRop);
  dc->SelectObject(oldPen);
}

// ---- repainting in all three views ---------------------------------------------------

std::vector<PointEditView*> PointEditView::AllViews() {
  std::vector<PointEditView*> views;
  // The order is main, remainder, piece; callers pair KeepBands results with AllViews by index, so
  // the order must match between calls.
  if (g_pMainView) views.push_back(g_pMainView);
  if (g_pDKPView) views.push_back(g_pDKPView);
  if (g_pCenterView) views.push_back(g_pCenterView);
  return views;
}

void PointEditView::RepaintPoint(int index) {
  for (PointEditView* view : AllViews()) {
    const CRect box = view->GetPointRect(index);
    view->InvalidateRect(&box, TRUE);
  }
}

void PointEditView::RepaintSegment(int segment) {
  // The band half-width is twice the margin last recorded by a missed HitTestSegment.
  const int margin = 2 * g_pDoc->m_nBandMargin;
  for (PointEditView* view : AllViews()) {
    view->BuildSegmentRegion(segment, margin);
    view->InvalidateRgn(&view->m_rgnSegment, TRUE);
  }
}

std::vector<CRgn> PointEditView::KeepBands(int segment) {
  std::vector<CRgn> bands;
  const int margin = 2 * g_pDoc->m_nBandMargin;
  for (PointEditView* view : AllViews()) {
    view->BuildSegmentRegion(segment, margin);
    // One region per view, in AllViews order, so callers pair bands[v] with views[v].
    bands.push_back(view->m_rgnSegment);
  }
  return bands;
}

std::vector<int> PointEditView::LinesAt(int w) {
  const int n = g_pDoc->GetPointCount();
  // The lines at w go to its next and previous points in a closed polygon, to the other point when
  // there are two, and to none otherwise.
  if (n >= 3) return {NextPoint(w, n), PrevPoint(w, n)};
  if (n == 2) return {1 - w};
  return {};
}

void PointEditView::SelectPoint(int index) {
  CSorrelinDoc* doc = g_pDoc;
  if (doc->m_nCurPoint >= 0) RepaintPoint(doc->m_nCurPoint);
  doc->m_nCurPoint = index;
  // Records where the point stood when it was selected; this is the origin passed to the recut
  // after a drag.
  if (g_pMainView) g_pMainView->m_ptDragOrigin = doc->m_points[index];
  RepaintPoint(index);
}

// ---- mouse and keys ------------------------------------------------------------------

void PointEditView::OnLButtonDown(UINT, CPoint point) {
  // A press while any view holds the capture is ignored.
  if (GetCapture() != nullptr || g_pDoc == nullptr) return;
  CSorrelinDoc* doc = g_pDoc;
  const int n = doc->GetPointCount();
  bool hit = false;
  if (m_bNoDrag && doc->m_nCurPoint >= 0) {
    // A press simulated by the arrow keys re-selects the selected point.
    if (GetPointRect(doc->m_nCurPoint).PtInRect(point)) {
      SelectPoint(doc->m_nCurPoint);
      hit = true;
    }
  } else {
    // The first point whose box contains the press wins, so among overlapping points the lowest
    // index is selected.
    for (int i = 0; i < n; ++i) {
      if (GetPointRect(i).PtInRect(point)) {
        SelectPoint(i);
        hit = true;
        break;
      }
    }
  }
  if (!hit) {
    // A press off every point deselects the current point.
    if (doc->m_nCurPoint >= 0) {
      const int old = doc->m_nCurPoint;
      doc->m_nCurPoint = -1;
      RepaintPoint(old);
    }
    // While a long operation runs it may be reading the points: no insertion.
    if (n >= 3 && g_pMainView && !g_pMainView->m_bDragging && !doc->m_bBusy) {
      const CPoint at = ClientToImage(point);
      // Hit segment j runs from point j to the next point, so the new point goes in at j + 1 and
      // both resulting segments are repainted.
      const int j = HitTestSegment(at.x, at.y);
      if (j != -1) {
        const RgbBytes c = doc->m_pointColor;
        doc->InsertPoint(at.x, at.y, c.red, c.green, c.blue, j + 1);
        RepaintPoint(j + 1);
        g_pMainView->m_ptDragOrigin = doc->m_points[j + 1];
        RepaintSegment(j);
        RepaintSegment(j + 1);
        // Marks the insertion so that the double click that may follow appends no point.
        g_pMainView->m_bPointInserted = 1;
      }
    }
  }
  // Capture is taken on every press, hit or not, so moves go to this view until the release.
  SetCapture();
}

void PointEditView::OnLButtonDblClk(UINT, CPoint point) {
  CSorrelinDoc* doc = g_pDoc;
  if (doc == nullptr || g_pMainView == nullptr) return;
  const CPoint at = ClientToImage(point);
  const int n = doc->GetPointCount();
  // A double click off every segment appends a point after the last one. This is skipped while
  // busy, or when the click's first press just inserted a point.
  if (!doc->m_bBusy && HitTestSegment(at.x, at.y) == -1 && !g_pMainView->m_bPointInserted) {
    std::vector<CRgn> closingBands;
    // With three or more points the closing line from the last point back to point 0 goes away, so
    // its bands are kept before the append.
    if (n >= 3) closingBands = KeepBands(n - 1);
    const RgbBytes c = doc->m_pointColor;
    // The result is used as the new count, with the new point at k - 1.
    const int k = doc->AppendPoint(at.x, at.y, c.red, c.green, c.blue);
    RepaintPoint(k - 1);
    // The old closing line no longer exists; its band shows the picture again.
    const std::vector<PointEditView*> views = AllViews();
    for (std::size_t v = 0; v < closingBands.size() && v < views.size(); ++v)
      views[v]->InvalidateRgn(&closingBands[v], TRUE);
    if (k >= 2) {
      RepaintSegment(k - 2);
      RepaintSegment(k - 1);
    }
    g_pMainView->m_ptDragOrigin = doc->m_points[k - 1];
  }
  // Set whether or not a point was appended; OnLButtonUp clears it.
  g_pMainView->m_bDragging = 1;
}

void PointEditView::OnMouseMove(UINT flags, CPoint point) {
  // Arrow-key moves call DragPoint themselves, so real mouse moves are ignored while they run.
  if (!m_bNoDrag) DragPoint(flags, point);
}

void PointEditView::DragPoint(UINT, CPoint point) {
  CSorrelinDoc* doc = g_pDoc;
  if (doc == nullptr || GetCapture() != this || doc->m_nCurPoint < 0) return;
  // A long operation may be reading the points; they stay as they are.
  if (doc->m_bBusy) return;
  const int w = doc->m_nCurPoint;
  const std::vector<PointEditView*> views = AllViews();
  std::vector<CRect> oldBoxes;
  // Boxes and scroll positions are taken before the move, so the old position is invalidated in
  // every view.
  std::vector<CPoint> scrolls;
  for (PointEditView* view : views) {
    oldBoxes.push_back(view->GetPointRect(w));
    scrolls.push_back(view->GetScrollPosition());
  }
  const std::vector<int> lines = LinesAt(w);
  // The lines at w in every view, straight on the surfaces; drawn twice
  // they vanish, so the first pass erases what the last move drew.
  auto drawBands = [&] {
    for (std::size_t v = 0; v < views.size(); ++v) {
      CDC dc(&views[v]->Client()->GetSurface());
      CRect changed;
      for (int other : lines) {
        views[v]->DrawRubberBand(&dc, w, other, scrolls[v].x, scrolls[v].y);
        CRect line(views[v]->ImageToClient(doc->m_points[w]), CSize(0, 0));
        const CPoint end = views[v]->ImageToClient(doc->m_points[other]);
        line = CRect(std::min(line.left, end.x), std::min(line.top, end.y), std::max(line.left, end.x) + 1,
                     std::max(line.top, end.y) + 1);
        // The union of the lines' bounding boxes, one pixel larger to include the end pixels, is
        // flushed straight to the screen.
        changed.UnionRect(changed, line);
      }
      if (!changed.IsRectEmpty()) views[v]->Client()->Flush(&changed);
    }
  };
  drawBands();
  int x, y;
  // Fit mode divides by the scale; in actual size the scale is 1, so only the scroll offset is
  // added.
  if (m_bFit) {
    x = static_cast<int>(point.x / m_fScale);
    y = static_cast<int>(point.y / m_fScale);
  } else {
    const CPoint scroll = GetScrollPosition();
    x = point.x + scroll.x;
    y = point.y + scroll.y;
  }
  doc->SetPointPos(w, x, y);
  // The old and new point boxes are repainted through normal painting, while the lines are drawn
  // directly.
  for (std::size_t v = 0; v < views.size(); ++v) {
    const CRect newBox = views[v]->GetPointRect(w);
    views[v]->InvalidateRect(&oldBoxes[v], TRUE);
    views[v]->InvalidateRect(&newBox, TRUE);
  }
  // The second pass draws the lines at the new position.
  drawBands();
}

void PointEditView::OnLButtonUp(UINT, CPoint) {
  CSorrelinDoc* doc = g_pDoc;
  // Only after a cut: the document recuts around the released point from its neighbours and the
  // origin recorded at selection.
  if (doc != nullptr && doc->m_bCutDone && doc->m_nCurPoint >= 0 && g_pMainView) {
    const int w = doc->m_nCurPoint, n = doc->GetPointCount();
    const CPoint origin = g_pMainView->m_ptDragOrigin;
    doc->RecutAfterMove(PrevPoint(w, n), w, NextPoint(w, n), origin.x, origin.y);
  }
  // Released through whichever view holds the capture, which may not be this one.
  if (ViewPane* holder = GetCapture()) holder->ReleaseCapture();
  if (g_pMainView) g_pMainView->m_bDragging = 0;
}

void PointEditView::OnKeyDown(UINT key, UINT, UINT) {
  CSorrelinDoc* doc = g_pDoc;
  if (doc == nullptr || doc->m_nCurPoint < 0 || !IsArrowKey(key)) return;
  if (m_bFit) {
    // Arrow moves work in actual size only; in fit mode the user is asked to switch, and the key
    // does nothing more.
    if (ui::host().MessageBox(res::kArrowKeyFitPrompt, ui::MB_YESNO) == ui::IDYES) OnViewActualSize();
    return;
  }
  if (doc->m_bBusy) return;
  const CPoint scroll = GetScrollPosition();
  const CPoint at = doc->m_points[doc->m_nCurPoint];
  // The scroll offset is subtracted without scaling, which matches actual size at scale 1.
  const CPoint c(at.x - scroll.x, at.y - scroll.y);
  m_bNoDrag = 1;
  // The first key press simulates a button press on the point; auto-repeats find the capture
  // already held and only move.
  if (GetCapture() != this) OnLButtonDown(0, c);
  CPoint moved = c;
  if (key == VK_UP) --moved.y;
  else if (key == VK_DOWN) ++moved.y;
  else if (key == VK_RIGHT) ++moved.x;
  else --moved.x;
  // Moves one pixel per key, in the direction of the arrow.
  DragPoint(0, moved);
}

void PointEditView::OnKeyUp(UINT key, UINT, UINT) {
  // A release ends the simulated drag only while this view holds the capture.
  if (g_pDoc == nullptr || g_pDoc->m_nCurPoint < 0 || GetCapture() != this || !IsArrowKey(key)) return;
  OnLButtonUp(0, CPoint());
  m_bNoDrag = 0;
}

void PointEditView::keyPressEvent(QKeyEvent* event) {
  const UINT key = SurfaceWidget::VirtualKey(event->key());
  // Keys with no virtual key code go to the base handler.
  if (key == 0) {
    ViewPane::keyPressEvent(event);
    return;
  }
  OnKeyDown(key, 1, event->isAutoRepeat() ? 0x4000u : 0u);
}

void PointEditView::keyReleaseEvent(QKeyEvent* event) {
  const UINT key = SurfaceWidget::VirtualKey(event->key());
  // Auto-repeated releases are passed on, so only the final release ends the drag.
  if (key == 0 || event->isAutoRepeat()) {
    ViewPane::keyReleaseEvent(event);
    return;
  }
  OnKeyUp(key, 1, 0xC000u);
}

void PointEditView::OnRButtonDown(UINT, CPoint point) {
  if (g_pDoc == nullptr || g_pDoc->m_pImage == nullptr) return;
  // Opens the point menu when the right click lands on the selected point's box, and the view menu
  // otherwise.
  const res::Menu* menu = IsOnPoint(point, g_pDoc->m_nCurPoint) ? m_ids.pointMenu : m_ids.viewMenu;
  // The chosen command goes to the active view first: the view clicked.
  setFocus(Qt::MouseFocusReason);
  const QPoint global = Client()->mapToGlobal(QPoint(point.x, point.y));
  qtui::TrackPopupMenu(menu->front(), global, this);
}

// ---- point commands ---------------------------------------------------------------------

void PointEditView::OnPointDelete() {
  CSorrelinDoc* doc = g_pDoc;
  if (doc == nullptr || doc->m_nCurPoint < 0 || doc->m_bBusy) return;
  const int w = doc->m_nCurPoint, n = doc->GetPointCount();
  const CPoint gone = doc->m_points[w];
  // With fewer than three points both neighbours fall back to the point itself, so the midpoint is
  // the point.
  const CPoint prev = n >= 3 ? doc->m_points[PrevPoint(w, n)] : gone;
  const CPoint next = n >= 3 ? doc->m_points[NextPoint(w, n)] : gone;
  const CPoint mid((prev.x + next.x) / 2, (prev.y + next.y) / 2);
  const std::vector<PointEditView*> views = AllViews();
  std::vector<CRect> boxes;
  for (PointEditView* view : views) boxes.push_back(view->GetPointRect(w));
  std::vector<CRgn> before, after;
  // The bands of both lines at the point are kept before the deletion, while those lines still
  // exist.
  if (n > 1) {
    before = KeepBands(PrevPoint(w, n));
    after = KeepBands(w);
  }
  const int k = doc->DeletePoint(w);
  for (std::size_t v = 0; v < views.size(); ++v) {
    views[v]->InvalidateRect(&boxes[v], TRUE);
    // Deleting the only point repaints each view whole.
    if (n == 1) {
      views[v]->Invalidate(TRUE);
    } else {
      views[v]->InvalidateRgn(&before[v], TRUE);
      views[v]->InvalidateRgn(&after[v], TRUE);
    }
  }
  // Repaints the new line joining the former neighbours, which starts at w - 1, or at index k - 1
  // when point 0 was deleted.
  if (k >= 1) RepaintSegment(w > 0 ? w - 1 : k - 1);
  // The recut gets the old neighbours, their midpoint and the deleted point's position.
  if (doc->m_bCutDone) doc->RecutAroundPoint(prev.x, prev.y, mid.x, mid.y, next.x, next.y, gone.x, gone.y);
}

void PointEditView::OnPointSnap() {
  CSorrelinDoc* doc = g_pDoc;
  if (doc == nullptr || doc->m_nCurPoint < 0 || doc->m_bBusy) return;
  const int w = doc->m_nCurPoint, n = doc->GetPointCount();
  // FindNearestPoint gives the index of the point whose position the selected point takes.
  const int t = doc->FindNearestPoint(w);
  const CPoint old = doc->m_points[w];
  const CPoint prev = n >= 3 ? doc->m_points[PrevPoint(w, n)] : old;
  const CPoint next = n >= 3 ? doc->m_points[NextPoint(w, n)] : old;
  const std::vector<PointEditView*> views = AllViews();
  std::vector<CRgn> before, after;
  if (n > 1) {
    before = KeepBands(PrevPoint(w, n));
    after = KeepBands(w);
  }
  for (std::size_t v = 0; v < views.size(); ++v) {
    const CRect box = views[v]->GetPointRect(w);
    views[v]->InvalidateRect(&box, TRUE);
    if (n > 1) {
      views[v]->InvalidateRgn(&before[v], TRUE);
      views[v]->InvalidateRgn(&after[v], TRUE);
    }
  }
  const CPoint target = doc->m_points[t];
  doc->SetPointPos(w, target.x, target.y);
  RepaintSegment(PrevPoint(w, n));
  RepaintSegment(w);
  // The recut gets the neighbours, the new position and the old one.
  if (doc->m_bCutDone) doc->RecutAroundPoint(prev.x, prev.y, target.x, target.y, next.x, next.y, old.x, old.y);
}

void PointEditView::OnShowPoints() {
  m_bShowPoints = 1;
  // Only this view's setting changes; each point box is repainted so the points appear or vanish.
  for (int i = 0; g_pDoc && i < g_pDoc->GetPointCount(); ++i) {
    const CRect box = GetPointRect(i);
    InvalidateRect(&box, TRUE);
  }
}

void PointEditView::OnHidePoints() {
  m_bShowPoints = 0;
  for (int i = 0; g_pDoc && i < g_pDoc->GetPointCount(); ++i) {
    const CRect box = GetPointRect(i);
    InvalidateRect(&box, TRUE);
  }
}
