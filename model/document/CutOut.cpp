// The cut: the image's pixels are copied into the cut image's base layer and
// split along the point polygon into the remainder (its pixels) and the piece
// (its over layer). After a cut every point edit re-splits only the box of
// the points that changed. Also the copies between the document's images
// that the cut, the saves and the region edits share.
#include <algorithm>
#include <cstring>

#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"

namespace {

// Replaces `target` with a copy of `source` (layers of one size). An
// existing target is written over in place, so a shortage of memory can never
// leave the image without the layer it had.
void ReplaceLayer(const CQvImage& owner, BYTE*& target, const BYTE* source) {
  if (!source) {
    CQvImage::FreeLayer(target);
    return;
  }
  if (!target) target = owner.AllocLayer(false);
  std::memcpy(target, source, static_cast<std::size_t>(owner.LayerBytes()));
}

void RepaintResultViews() {
  cutout_views::InvalidateVisibleImage(g_pDKPView);
  cutout_views::InvalidateVisibleImage(g_pCenterView);
}

// Widens box to hold the flipped point (x, height - 1 - y).
void Widen(CRect& box, int x, int y, int height) {
  const int row = height - 1 - y;
  box.left = std::min(box.left, x);
  box.right = std::max(box.right, x);
  box.top = std::min(box.top, row);
  box.bottom = std::max(box.bottom, row);
}

CRect BoxOf(std::initializer_list<CPoint> points, int height) {
  const CPoint first = *points.begin();
  CRect box(first.x, height - 1 - first.y, first.x, height - 1 - first.y);
  for (const CPoint& p : points) Widen(box, p.x, p.y, height);
  return box;
}

}  // namespace

void CSorrelinDoc::BuildCutRegion(int height, CRgn& region, CRect& box) const {
  std::vector<CPoint> flipped;
  flipped.reserve(m_points.size());
  for (const CPoint& p : m_points) flipped.emplace_back(p.x, height - 1 - p.y);
  region.CreatePolygonRgn(flipped.data(), static_cast<int>(flipped.size()), ALTERNATE);
  box = CRect(0, 0, 0, 0);
  if (flipped.empty()) return;
  box = CRect(flipped[0].x, flipped[0].y, flipped[0].x, flipped[0].y);
  for (const CPoint& p : flipped) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
}

// ---- the cut ---------------------------------------------------------------------

void CSorrelinDoc::OnCutOut() {
  if (m_bBusy || !m_pWorkImage || !m_pImage || !m_pImage->pixels || GetPointCount() < 3) return;
  m_bBusy = 1;
  if (g_pMainView) g_pMainView->ShowProcessingDialog();
  CopySourceToWorkBase();

  CRgn region;
  CRect box;
  BuildCutRegion(m_pWorkImage->height, region, box);
  const BOOL done = m_pWorkImage->CutOut(&region, &box, m_backColor.red, m_backColor.green, m_backColor.blue);
  if (done) {
    m_bShowingOriginal = 0;
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    RepaintResultViews();
    m_nRegionEditState = 1;
    m_bCutDone = 1;
  } else {
    // A cancelled split leaves both results as the uncut picture, and no
    // save is offered until a cut completes.
    RestoreWorkPixels();
    m_pWorkImage->SnapshotOver();
    m_bCutDone = 0;
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    RepaintResultViews();
  }
  m_bBusy = 0;
}

void CSorrelinDoc::OnUpdateCutOut(ui::CmdUI& cmd) const { cmd.Enable(GetPointCount() >= 3 && m_pImage); }

// ---- re-cuts ---------------------------------------------------------------------

CRect CSorrelinDoc::RecutAfterMove(int prev, int index, int next, int oldX, int oldY) {
  const int count = GetPointCount();
  const auto valid = [count](int i) { return i >= 0 && i < count; };
  if (!valid(prev) || !valid(index) || !valid(next)) return CRect(0, 0, 0, 0);
  return RecutAroundPoint(m_points[index].x, m_points[index].y, m_points[prev].x, m_points[prev].y,
                          m_points[next].x, m_points[next].y, oldX, oldY);
}

CRect CSorrelinDoc::RecutAroundPoint(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (m_bBusy || !m_pWorkImage || !m_pImage || !m_pImage->pixels) return CRect(0, 0, 0, 0);
  m_bBusy = 1;
  CopySourceToWorkBase();
  CQvImage& work = *m_pWorkImage;
  // A cut image rebuilt at a new size has no results yet; split them whole.
  if (!work.pixels) RestoreWorkPixels();
  if (!work.overPixels) work.SnapshotOver();

  CRgn region;
  CRect unused;
  BuildCutRegion(work.height, region, unused);
  const CRect box = BoxOf({CPoint(x1, y1), CPoint(x2, y2), CPoint(x3, y3), CPoint(x4, y4)}, work.height);
  CRect splitBox = box;
  work.UpdateCutOut(&region, &splitBox, m_backColor.red, m_backColor.green, m_backColor.blue);

  m_bShowingOriginal = 0;
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  cutout_views::InvalidateBox(*this, g_pCenterView, box);
  cutout_views::InvalidateBox(*this, g_pDKPView, box);
  m_bBusy = 0;
  m_nRegionEditState = 1;
  return box;
}

CRect CSorrelinDoc::ImageBoxToViewRect(int left, int top, int right, int bottom, double scale, int scrollX,
                                       int scrollY) const {
  const int height = m_pWorkImage ? m_pWorkImage->height : 0;
  return CRect(static_cast<int>(scale * left) - scrollX, static_cast<int>(scale * (height - top - 1)) - scrollY,
               static_cast<int>(scale * right) - scrollX,
               static_cast<int>(scale * (height - bottom - 1)) - scrollY);
}

// ---- copies between the images ---------------------------------------------------

namespace {

// True when the cut image has the image's size (rebuilt first when not).
bool SameSize(const CQvImage& image, const CQvImage& work) {
  return image.width == work.width && image.height == work.height;
}

}  // namespace

void CSorrelinDoc::CopySourceToWorkBase() {
  if (!m_pImage || !m_pWorkImage) return;
  if (!SameSize(*m_pImage, *m_pWorkImage)) ResetWorkImageToImage();
  ReplaceLayer(*m_pWorkImage, m_pWorkImage->basePixels, m_pImage->pixels);
}

void CSorrelinDoc::RestoreWorkPixels() {
  if (!m_pImage || !m_pWorkImage) return;
  if (!SameSize(*m_pImage, *m_pWorkImage)) ResetWorkImageToImage();
  ReplaceLayer(*m_pWorkImage, m_pWorkImage->pixels, m_pImage->pixels);
}

// The image never loses its pixels to a cut image that lacks the layer (one
// rebuilt at a new size has no base).
void CSorrelinDoc::CopyWorkPixelsToSource() {
  if (!m_pImage || !m_pWorkImage) return;
  if (!SameSize(*m_pImage, *m_pWorkImage)) ResetWorkImageToImage();
  if (m_pWorkImage->pixels) ReplaceLayer(*m_pImage, m_pImage->pixels, m_pWorkImage->pixels);
}

void CSorrelinDoc::CopyWorkBaseToSource() {
  if (!m_pImage || !m_pWorkImage) return;
  if (!SameSize(*m_pImage, *m_pWorkImage)) ResetWorkImageToImage();
  if (m_pWorkImage->basePixels) ReplaceLayer(*m_pImage, m_pImage->pixels, m_pWorkImage->basePixels);
}

void CSorrelinDoc::RefillScratchImage() {
  if (!m_pImage || !m_pScratchImage) return;
  CQvImage& scratch = *m_pScratchImage;
  CQvImage::FreeLayer(scratch.pixels);
  CQvImage::FreeLayer(scratch.basePixels);
  CQvImage::FreeLayer(scratch.overPixels);
  if (scratch.width != m_pImage->width || scratch.height != m_pImage->height) CQvImage::FreeLayer(scratch.maskPixels);
  scratch.width = m_pImage->width;
  scratch.height = m_pImage->height;
  scratch.bytesPerPixel = 3;
  ReplaceLayer(scratch, scratch.pixels, m_pImage->pixels);
}
