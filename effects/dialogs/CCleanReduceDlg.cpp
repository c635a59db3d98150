/*
 * Runs the clean-reduce dialog: size entry shared through SizeEntry, an OK button enabled only for
 * a smaller size, a colour swatch painted over the base drawing, and its own mouse handling. A
 * press records whether it fell in the thumbnail or on the image in the 1:1 box. Moves while the
 * mouse is captured shift the region origin, and the release either finishes that move or picks
 * the colour.
 */
#include "effects/dialogs/CCleanReduceDlg.h"

#include <algorithm>

#include "model/image/CQvImage.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Host.h"
#include "res/effects/ResizeTemplate.h"

using namespace res::effects;

CCleanReduceDlg::CCleanReduceDlg(QWidget* parent)
    : CEffectPreviewDlg(kCleanReduceTemplate, parent), SizeEntry(static_cast<CDialog&>(*this)) {
  SetMousePolicy(MousePolicy::Own);
  SetRedFramePrecision(preview::FramePrecision::Double);
  OnClicked(IDC_ADVICE, [this] { OnAdvice(); });
}

BOOL CCleanReduceDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  m_crIgnore = 0xFFFFFF;
  m_bThumbPressed = 0;
  m_bRegionPressed = 0;
  CheckDlgButton(IDC_IGNORE_COLOR, 0);
  LinkKeepAspect();
  // OK stays disabled until ApplyOkRule sees both typed sizes below the image's.
  EnableDlgItem(ui::IDOK, false);
  m_bCoupling = 0;
  m_nPreviewX = 0;
  m_nPreviewY = 0;
  return TRUE;
}

void CCleanReduceDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  ExchangeSizes(pDX);
}

void CCleanReduceDlg::ApplyOkRule() {
  const CQvImage* image = Image();
  // The test is strict: typing the image's own width or height keeps OK disabled.
  EnableDlgItem(ui::IDOK, image && m_nTypedWidth < image->width && m_nTypedHeight < image->height);
}

void CCleanReduceDlg::OnAdvice() { ui::host().MessageBox(kCleanReduceAdvice, ui::MB_OK); }

// The thumbnail, its red frame and the 1:1 box as every effect dialog draws
// them (the box unprocessed), then the swatch.
void CCleanReduceDlg::OnPaint() {
  CEffectPreviewDlg::OnPaint();
  if (Surface* swatch = PictureSurfaceToDraw(IDC_IGNORE_SWATCH)) {
    swatch->Fill(m_crIgnore);
    ShowPicture(IDC_IGNORE_SWATCH);
  }
}

void CCleanReduceDlg::OnLButtonDown(UINT, CPoint point) {
  const CQvImage* image = Image();
  const CRect box = GetControlRect(IDC_PREVIEW);
  // Only the part of the box the image can fill counts: a 100 x 80 image in a 200 x 150 box covers
  // the box's top-left 100 x 80.
  CRect covered(box.left, box.top, box.left + (image ? image->width : 0), box.top + (image ? image->height : 0));
  covered.IntersectRect(covered, box);
  m_bRegionPressed = covered.PtInRect(point) ? 1 : 0;
  m_bThumbPressed = GetControlRect(IDC_THUMBNAIL).PtInRect(point) ? 1 : 0;
  if (m_bThumbPressed) SetCapture();
}

void CCleanReduceDlg::OnMouseMove(UINT, CPoint point) {
  if (HasCapture()) MoveOriginTo(point);
}

void CCleanReduceDlg::OnLButtonUp(UINT, CPoint point) {
  // A release with no capture after a press that fell outside the image does nothing.
  if (!HasCapture() && !m_bRegionPressed) return;
  if (HasCapture()) ReleaseCapture();
  const CRect box = GetControlRect(IDC_PREVIEW);
  if (m_bThumbPressed && !m_bRegionPressed) {
    MoveOriginTo(point);
  } else if (m_bRegionPressed && !m_bThumbPressed && IsDlgButtonChecked(IDC_IGNORE_COLOR) && box.PtInRect(point)) {
    // The colour as the box shows it: the image's own pixel at 1:1.
    if (const Surface* shown = PictureSurface(IDC_PREVIEW))
      m_crIgnore = shown->GetPixel(point.x - box.left, point.y - box.top);
  }
  InvalidatePreview();
}
