// Opening an image: the chosen JPEG file is loaded into each of the three
// images (the image, the cut image with its piece layer a copy of the
// picture, the scratch image) under the processing dialog; the polygon and
// the cut are dropped first. A hidden command reads a 24-bit BMP into the
// image alone.
#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "platform/core/Paths.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "res/DocumentResources.h"

using cutout_views::Refit;

void CSorrelinDoc::OnOpenImage() {
  if (m_bBusy) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = res::cutout::kOpenImageFilter;
  request.flags = ui::kFileMustExist | ui::kHideReadOnly;
  if (ui::ChooseFile(request) == ui::IDOK) {
    m_bCutDone = 0;
    RemoveAllPoints();
    const std::string name = FileNamePart(request.path);
    if (LoadImageSlots(request.path)) {
      if (g_pMainFrame) g_pMainFrame->AddHistoryText(std::string(res::cutout::kOpenHistoryText) + " ( " + name + " )");
    }
    m_bBusy = 0;
    m_nRegionEditState = 0;
  }
  if (g_pMainView) g_pMainView->m_bPointInserted = 0;
}

BOOL CSorrelinDoc::LoadImageSlots(const std::string& path) {
  if (m_bBusy) return FALSE;
  if (g_pMainView) g_pMainView->ShowProcessingDialog();
  m_bBusy = 1;
  ui::Host& host = ui::host();

  // Each load is cancellable; a decode failure (not a cancel) is told once.
  const auto fail = [&](bool refreshViews) {
    const bool cancelled = !host.IsProcessing();
    host.EnableFrame(true);
    delete m_pImage;
    delete m_pWorkImage;
    delete m_pScratchImage;
    m_pImage = m_pWorkImage = m_pScratchImage = nullptr;
    m_bBusy = 0;
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    if (refreshViews) {
      for (PointEditView* view : {static_cast<PointEditView*>(g_pDKPView), static_cast<PointEditView*>(g_pMainView)})
        if (view) {
          view->UpdateFitScale();
          view->UpdateScrollSizes();
        }
      cutout_views::InvalidateWhole({g_pMainView, g_pDKPView, g_pCenterView});
    }
    if (!cancelled) host.MessageBox(res::kOpenFailedMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return FALSE;
  };

  delete m_pImage;
  m_pImage = new CQvImage();
  if (!m_pImage->LoadImageFile(path.c_str())) return fail(true);
  Refit(g_pMainView);

  if (m_pWorkImage) {
    delete m_pWorkImage;
    m_pWorkImage = nullptr;
    if (m_bOriginalSaved) {
      try {
        CQvImage::DeleteFileIfPresent(GetHistoryFileName(0).c_str());
      } catch (const FileException&) {
        // A state file that cannot be deleted is overwritten by the next run.
      }
      m_bOriginalSaved = 0;
    }
    if (m_bMosaicSaved) {
      try {
        CQvImage::DeleteFileIfPresent(GetHistoryFileName(1).c_str());
      } catch (const FileException&) {
      }
      m_bMosaicSaved = 0;
    }
  }
  m_pWorkImage = new CQvImage();
  if (!m_pWorkImage->LoadImageFile(path.c_str())) return fail(true);
  m_pWorkImage->SnapshotOver();
  Refit(g_pDKPView);
  Refit(g_pCenterView);

  delete m_pScratchImage;
  m_pScratchImage = new CQvImage();
  if (!m_pScratchImage->LoadImageFile(path.c_str())) return fail(false);

  host.EnableFrame(true);
  m_bBusy = 0;
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  return TRUE;
}

void CSorrelinDoc::OnAddImage() {
  // Replacing the image while a long operation pumps messages would free
  // the image an open is still filling.
  if (m_bBusy) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = res::cutout::kAddImageFilter;
  request.defaultExt = ".bmp";
  request.flags = ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return;
  delete m_pImage;
  m_pImage = new CQvImage();
  try {
    m_pImage->LoadBmp24(request.path.c_str());
  } catch (const FileException&) {
    ui::host().MessageBox(res::cutout::IDS_OPEN_IMAGE_FAILED, ui::MB_OK);
  }
  cutout_views::InvalidateWhole({g_pMainView, g_pDKPView, g_pCenterView});
}
