// The new solid image: the document's solid-colour dialog with its size
// boxes enabled, then a solid image of that size and colour (only its base
// layer) in place of the image, shown in base display. No history step is
// recorded; the progress bar and the frame are left alone.
#include <memory>
#include <new>

#include "model/document/CSolidColorDlg.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Host.h"
#include "res/EffectCommandResources.h"
#include "views/CSorrelinView.h"

void CSorrelinDoc::OnNewSolidImage() {
  if (m_bBusy || !m_dlgSolidColor) return;
  m_bSolidSizeEnabled = 1;
  CSolidColorDlg& dlg = *m_dlgSolidColor;
  if (dlg.DoModal() == ui::IDCANCEL) return;

  // Made before the image goes, so a size that cannot be had keeps it.
  std::unique_ptr<CQvImage> solid;
  try {
    solid = std::make_unique<CQvImage>(dlg.m_nWidth, dlg.m_nHeight, GetRValue(dlg.m_crColor),
                                       GetGValue(dlg.m_crColor), GetBValue(dlg.m_crColor));
  } catch (const std::bad_alloc&) {
    ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  CRect noted;
  if (m_pImage && g_pMainView) noted = g_pMainView->GetVisibleImageRect();
  delete m_pImage;
  m_pImage = solid.release();
  FitWorkImagesToImage();

  if (CSorrelinView* view = g_pMainView) {
    view->UpdateFitScale();
    view->m_nDisplayMode = DISPLAY_BASE;
    CRect area;
    area.UnionRect(view->GetVisibleImageRect(), noted);
    view->InvalidateRect(&area, TRUE);
    view->UpdateScrollSizes();
  }
}
