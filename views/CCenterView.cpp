/*
 * Displays the document's cut image in a point-editing view set up with the center view's command
 * and menu ids. The view registers itself in a global pointer for as long as it lives. Fitting and
 * zooming go by the cut image, while scroll sizes go by the document's main image. The picture
 * stays empty until the cut image holds content.
 */
#include "views/CCenterView.h"

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "res/ViewResources.h"

CCenterView* g_pCenterView = nullptr;

namespace {

const PointEditView::Ids kCenterViewIds = {
    res::ID_CENTERVIEW_FIT,        res::ID_CENTERVIEW_ACTUAL_SIZE, res::ID_CENTERVIEW_REFRESH,
    res::ID_CENTER_POINT_DELETE,   res::ID_CENTER_POINT_SNAP,      res::ID_CENTERVIEW_SHOW_POINTS,
    res::ID_CENTERVIEW_HIDE_POINTS, &res::kCenterViewMenu,         &res::kCenterPointMenu,
};

CQvImage* CutImage() { return g_pDoc ? g_pDoc->m_pWorkImage : nullptr; }

}  // namespace

CCenterView::CCenterView(QWidget* parent) : PointEditView(kCenterViewIds, parent) { g_pCenterView = this; }

CCenterView::~CCenterView() {
  // Cleared only while this view is still the registered one, so a newer view's registration
  // survives.
  if (g_pCenterView == this) g_pCenterView = nullptr;
}

void CCenterView::OnInitialUpdate() {
  SetScrollSizes(CSize(100, 100));
  m_fScale = 1.0f;
  RemeasureKeptPicture();
}

CQvImage* CCenterView::FitImage() const { return CutImage(); }
CQvImage* CCenterView::ScrollImage() const { return g_pDoc ? g_pDoc->m_pImage : nullptr; }
bool CCenterView::CanZoom() const { return CutImage() != nullptr; }

// Nothing but grey until a cut-out has given the cut image its piece.
CQvImage* CCenterView::PictureImage() const {
  CQvImage* cut = CutImage();
  return cut != nullptr && !cut->IsOverEmpty() ? cut : nullptr;
}

bool CCenterView::DrawPicture(CDC* dc) {
  CQvImage* cut = CutImage();
  // Fit mode draws the whole image at the current scale; otherwise only the part being painted is
  // drawn.
  if (m_bFit) {
    cut->DrawOver(dc, m_fScale);
  } else {
    cut->DrawOverPart(dc, GetPaintPart(dc));
  }
  return true;
}
