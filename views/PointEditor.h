// The zoom and point editing that the three views share: each view is a
// PointEditView that names the picture it shows, the image it measures and
// its command ids and menus; everything else is this one implementation.
//
// Coordinates: a fitted view shows client = trunc(image x scale) without
// scrolling; at 1:1 client = image - scroll position; back from the mouse,
// image = trunc(client / scale + scroll position). A point's box is the
// 10 x 10 square around its client position.
//
// Every edit changes the document's one point list and repaints the changed
// point boxes and segment bands in all three views (main, remainder, piece,
// in that order). Dragging draws the moving lines with XOR straight onto
// each view's surface and erases them by drawing them again. The drag state
// the three views share lives in the main view.
#pragma once

#include <vector>

#include "platform/gdi/CRgn.h"
#include "res/ResourceFormat.h"
#include "views/ViewPane.h"

class CQvImage;
class CSorrelinDoc;
class QPrinter;

class PointEditView : public ViewPane {
 public:
  // The commands and menus that differ between the views.
  struct Ids {
    UINT fit;
    UINT actualSize;
    UINT refresh;
    UINT pointDelete;
    UINT pointSnap;
    UINT showPoints;
    UINT hidePoints;
    const res::Menu* viewMenu;
    const res::Menu* pointMenu;
  };

  PointEditView(const Ids& ids, QWidget* parent);
  ~PointEditView() override;

  // ---- zoom --------------------------------------------------------------------
  // Fitted: the smaller of client width / image width and client height /
  // image height (not clamped); otherwise 1.0.
  void UpdateFitScale();
  // (0, 0) when fitted, else the measured image's size less one.
  void UpdateScrollSizes();
  // After the initial update's reset: a picture that outlived it (a document
  // opened through the recent-file list keeps the images) is measured again,
  // so a fitted view is not drawn at 1:1 and a 1:1 view keeps its scroll
  // range. Without a picture the reset stands.
  void RemeasureKeptPicture();
  // The document's image at the current scale, clipped to the client area.
  CRect GetVisibleImageRect() const;
  // The part of the picture that the client area shows at 1:1.
  CRect GetScrolledClientRect() const;
  // The part of it that a paint on dc can change (its clip box), so a small
  // repaint copies only the pixels it shows.
  CRect GetPaintPart(CDC* dc) const;
  void OnViewFit();
  void OnViewActualSize();
  void OnViewRefresh() { Invalidate(TRUE); }

  // ---- point geometry ------------------------------------------------------------
  CPoint ImageToClient(CPoint image) const;
  CPoint ClientToImage(CPoint client) const;
  CRect GetPointRect(int index) const;
  BOOL IsOnPoint(CPoint client, int index) const;
  // The document's hit band of segment `segment` in this view's client
  // coordinates, into m_segmentPoints and m_rgnSegment.
  void BuildSegmentRegion(int segment, int halfWidth);
  // The segment whose band of the narrowest half-width below the document's
  // sensitivity contains the image point (lowest index among equals), or -1;
  // a miss sets the document's band margin to the last half-width + 5.
  int HitTestSegment(int x, int y);

  // ---- drawing -------------------------------------------------------------------
  void OnDraw(CDC* dc) override;
  void DrawPoints(CDC* dc);
  void DrawPoint(CDC* dc, int index);
  void DrawPolygonLines(CDC* dc);
  void DrawSegmentLine(CDC* dc, int i, int j);
  // The white XOR line from point i to point j on an unprepared DC.
  void DrawRubberBand(CDC* dc, int i, int j, int scrollX, int scrollY);

  // ---- editing ---------------------------------------------------------------------
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
  void OnSize(int width, int height) override;
  void DragPoint(UINT flags, CPoint point);
  void OnPointDelete();
  void OnPointSnap();
  void OnShowPoints();
  void OnHidePoints();

  bool m_bFit = false;     // fitted to the window; false = 1:1 with scroll bars
  float m_fScale = 1.0f;   // image pixel x m_fScale = client pixel
  int m_bNoDrag = 0;       // an arrow-key nudge is in progress
  int m_bShowPoints = 1;   // draw the point circles (the outline is always drawn)
  CPoint m_segmentPoints[6] = {};
  CRgn m_rgnSegment;

 protected:
  // The image the view's fitted scale is measured on.
  virtual CQvImage* FitImage() const = 0;
  // The image whose size the scroll range follows.
  virtual CQvImage* ScrollImage() const = 0;
  // Whether the zoom commands are enabled and a resize refits.
  virtual bool CanZoom() const = 0;
  // Whether anything is drawn over the grey (step 2 of drawing), and the
  // image whose size the second grey fill covers.
  virtual CQvImage* PictureImage() const = 0;
  // Draws the picture; false stops the drawing before the points.
  virtual bool DrawPicture(CDC* dc) = 0;
  // After the zoom changed by the fit or actual-size command.
  virtual void OnZoomChanged() {}

  // Keys reach the pane (the client area takes no focus).
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

  const Ids m_ids;

 private:
  // The three views in repaint order: main, remainder, piece.
  static std::vector<PointEditView*> AllViews();
  static void RepaintPoint(int index);
  static void RepaintSegment(int segment);
  // Each view's band of one segment, built at 2 x the band margin.
  static std::vector<CRgn> KeepBands(int segment);
  // The lines a view shows at point w: to both neighbours from 3 points,
  // the one line with 2, none with 1.
  static std::vector<int> LinesAt(int w);
  void SelectPoint(int index);
};

// The cyclic neighbours of point w among n points.
inline int PrevPoint(int w, int n) { return w == 0 ? n - 1 : w - 1; }
inline int NextPoint(int w, int n) { return w + 1 >= n ? 0 : w + 1; }
