/*
 * Remainder view over the document's work image. Every picture hook returns that image, so zoom,
 * scrolling and drawing all follow it, and a drawn picture gets the shared points and lines on
 * top. While this view holds the mouse capture, each move also maps the cursor to a mosaic tile.
 * When the tile changes, that tile's material is selected in the main frame's history list.
 */
#include "views/CDKPView.h"

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "res/ViewResources.h"

// Set by the constructor and cleared by the destructor only when it still points at this view;
// PointEditView::AllViews reads it.
CDKPView* g_pDKPView = nullptr;

namespace {

const PointEditView::Ids kDKPViewIds = {
    res::ID_DKPVIEW_FIT,         res::ID_DKPVIEW_ACTUAL_SIZE, res::ID_DKPVIEW_REFRESH,
    res::ID_DKP_POINT_DELETE,    res::ID_DKP_POINT_SNAP,      res::ID_DKPVIEW_SHOW_POINTS,
    res::ID_DKPVIEW_HIDE_POINTS, &res::kDKPViewMenu,          &res::kDKPPointMenu,
};

// Null when there is no document; every picture hook in this view goes through it.
CQvImage* CutImage() { return g_pDoc ? g_pDoc->m_pWorkImage : nullptr; }

}  // namespace

CDKPView::CDKPView(QWidget* parent) : PointEditView(kDKPViewIds, parent) { g_pDKPView = this; }

CDKPView::~CDKPView() {
  if (g_pDKPView == this) g_pDKPView = nullptr;
}

void CDKPView::OnInitialUpdate() {
  SetScrollSizes(CSize(100, 100));
  m_fScale = 1.0f;
  // -1 matches no tile index, so the first tile tracked after an initial update always selects its
  // material.
  m_nLastTile = -1;
  RemeasureKeptPicture();
}

CQvImage* CDKPView::FitImage() const { return CutImage(); }
CQvImage* CDKPView::ScrollImage() const { return CutImage(); }
bool CDKPView::CanZoom() const { return CutImage() != nullptr; }
CQvImage* CDKPView::PictureImage() const { return CutImage(); }

bool CDKPView::DrawPicture(CDC* dc) {
  CQvImage* cut = CutImage();
  // A false return makes OnDraw skip the points and lines when the work image has no pixels.
  if (cut->pixels == nullptr) return false;
  if (m_bFit) {
    cut->Draw(dc, m_fScale);
  } else {
    cut->DrawPart(dc, GetPaintPart(dc));
  }
  return true;
}

void CDKPView::OnMouseMove(UINT flags, CPoint point) {
  PointEditView::OnMouseMove(flags, point);
  TrackMosaicTile(point);
}

void CDKPView::TrackMosaicTile(CPoint p) {
  CSorrelinDoc* doc = g_pDoc;
  const CQvImage* cut = CutImage();
  // The m_bTracking guard makes any call that arrives while a track is in progress return at once.
  if (doc == nullptr || cut == nullptr || GetCapture() != this || doc->m_bShowingOriginal || m_bTracking) return;
  const int tw = doc->m_nTileWidth, th = doc->m_nTileHeight, cols = doc->m_nTileCols;
  if (tw <= 0 || th <= 0) return;  // no mosaic has been built
  m_bTracking = 1;
  const float s = m_fScale;
  int column, row;
  bool inside;
  if (m_bFit) {
    inside = CRect(0, 0, static_cast<int>(cut->width * s), static_cast<int>(cut->height * s)).PtInRect(p);
    // In fit mode client pixels are divided by the scaled tile size: tw 40 at scale 0.5 gives
    // 20-pixel tiles, so x 45 is column 2.
    column = static_cast<int>(p.x / (tw * s));
    row = static_cast<int>(p.y / (th * s));
  } else {
    // The scrolled position must lie on the picture, so a column past the
    // last one never wraps into the next row.
    const CPoint scroll = GetScrollPosition();
    const CPoint at(p.x + scroll.x, p.y + scroll.y);
    inside = CRect(0, 0, cut->width, cut->height).PtInRect(at);
    column = at.x / tw;
    row = at.y / th;
  }
  // The column test keeps an x beyond the last column from reading as a tile of the next row; the
  // index test bounds the row by the material list.
  if (inside && column >= 0 && column < cols) {
    const long long index = static_cast<long long>(row) * cols + column;
    if (index >= 0 && index < static_cast<long long>(doc->m_tileMaterial.size())) {
      m_nTileRow = row;
      m_nTileCol = column;
      if (index != m_nLastTile && g_pMainFrame) {
        g_pMainFrame->SelectHistoryFromEnd(doc->m_tileMaterial[static_cast<std::size_t>(index)]);
        g_pMainFrame->ShowTilePosition();
      }
      // Recorded even when there is no main frame, so a later move over the same tile does nothing
      // more.
      m_nLastTile = static_cast<int>(index);
    }
  }
  m_bTracking = 0;
}
