#include "effects/dialogs/CShakeDirectionDlg.h"

#include "effects/engine/EffectKernels.h"
#include "effects/previews/KernelPreviews.h"
#include "effects/previews/PreviewGeometry.h"
#include "model/image/CQvImage.h"
#include "res/effects/ShakeDirectionTemplate.h"

using namespace res::effects;

CShakeDirectionDlg::CShakeDirectionDlg(QWidget* parent) : CEffectPreviewDlg(kShakeDirectionTemplate, parent) {
  SetMousePolicy(MousePolicy::Own);
  SetQuietPreview();
  for (int id : kShakeDirectionIds) InvalidateOn({id});
}

BOOL CShakeDirectionDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckDlgButton(kShakeDirectionIds[0], 1);
  return TRUE;
}

void CShakeDirectionDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kShakeDirectionIds[0], m_nDirection);
}

// The kernel of the first checked direction, laid out for the screen's rows,
// so the preview shows the diagonals as the command shakes them.
preview::Region CShakeDirectionDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  int direction = -1;
  for (int i = 0; i < 6 && direction < 0; ++i)
    if (IsDlgButtonChecked(kShakeDirectionIds[i])) direction = i;
  if (direction < 0) return source;
  SetProgressRange(IDC_PROGRESS, 0, source.height);
  SetProgressPos(IDC_PROGRESS, 0);
  ProgressBarRows rows(*this);
  preview::Region shown =
      preview::ConvolveInterior(source, kernels::Shake(direction, kernels::RowOrder::kScreen), &rows);
  SetProgressPos(IDC_PROGRESS, source.height);
  return shown;
}

// A click in the thumbnail moves the region there, held inside the image;
// the preview is recomputed only when the origin changed.
void CShakeDirectionDlg::OnLButtonUp(UINT, CPoint point) {
  const CQvImage* image = Image();
  const CRect thumb = GetControlRect(ThumbnailId());
  if (!image || !thumb.PtInRect(point)) return;
  const CSize frame = PreviewFrameSize();
  const float s = preview::ThumbnailScale(thumb.Width(), thumb.Height(), image->width, image->height);
  const CPoint origin = preview::OriginFromCursor(s, point.x - thumb.left, point.y - thumb.top, frame.cx, frame.cy,
                                                  image->width, image->height);
  if (origin.x == m_nPreviewX && origin.y == m_nPreviewY) return;
  m_nPreviewX = origin.x;
  m_nPreviewY = origin.y;
  InvalidatePreview();
}
