// Opening an image: the chosen JPEG file is decoded once under the
// processing dialog and its picture given to each of the three images (the
// image, the cut image with its piece layer a copy of the picture, the
// scratch image). The picture goes into new images; only once all three
// hold it do they replace the document's images, and the polygon and the
// cut are dropped. A failed or cancelled open leaves the picture, the
// points and the cut as they were. A hidden command reads a 24-bit BMP into
// the image alone; a file it cannot read leaves the image as it was.
#include <initializer_list>
#include <memory>
#include <new>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/LayerMemory.h"
#include "platform/core/Paths.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "res/DocumentResources.h"
#include "res/EffectCommandResources.h"

using cutout_views::Refit;

void CSorrelinDoc::OnOpenImage() {
  if (m_bBusy) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = res::cutout::kOpenImageFilter;
  request.flags = ui::kFileMustExist | ui::kHideReadOnly;
  if (ui::ChooseFile(request) == ui::IDOK) {
    const std::string name = FileNamePart(request.path);
    if (LoadImageSlots(request.path)) {
      m_bCutDone = 0;
      RemoveAllPoints();
      m_nRegionEditState = 0;
      if (g_pMainFrame) g_pMainFrame->AddHistoryText(std::string(res::cutout::kOpenHistoryText) + " ( " + name + " )");
    }
    m_bBusy = 0;
  }
  if (g_pMainView) g_pMainView->m_bPointInserted = 0;
}

namespace {

// Gives `to` the size and name of `from` and a new layer of that size for
// each of `layers`, not yet filled. Throws std::bad_alloc when a layer
// cannot be had.
void TakeSizeWithLayers(const CQvImage& from, CQvImage& to, std::initializer_list<BYTE* CQvImage::*> layers) {
  to.width = from.width;
  to.height = from.height;
  to.bytesPerPixel = from.bytesPerPixel;
  to.name = from.name;
  for (BYTE* CQvImage::*layer : layers) to.*layer = to.AllocLayer(false);
}

}  // namespace

BOOL CSorrelinDoc::LoadImageSlots(const std::string& path) {
  if (m_bBusy) return FALSE;
  m_bBusy = 1;
  // Shown and painted first, so it is on the screen before the kit's decode
  // drains the first messages.
  if (g_pMainView) g_pMainView->ShowProcessingDialog();
  ui::Host& host = ui::host();

  // The file is decoded once, cancellable while it decodes; the cut image
  // (its pixels and its piece layer) and the scratch image take copies of
  // the picture, made in one pass over it. Everything goes into new images,
  // so a failure at any point leaves the document as it was.
  auto image = std::make_unique<CQvImage>();
  auto work = std::make_unique<CQvImage>();
  auto scratch = std::make_unique<CQvImage>();
  bool loaded = image->LoadImageFile(path.c_str());
  bool outOfMemory = false;
  if (loaded) {
    try {
      TakeSizeWithLayers(*image, *work, {&CQvImage::pixels, &CQvImage::overPixels});
      TakeSizeWithLayers(*image, *scratch, {&CQvImage::pixels});
      BYTE* const copies[] = {work->pixels, work->overPixels, scratch->pixels};
      layer_memory::CopyBytesToEach(copies, 3, image->pixels, static_cast<std::size_t>(image->LayerBytes()));
    } catch (const std::bad_alloc&) {
      loaded = false;
      outOfMemory = true;
    }
  }
  const bool cancelled = !host.IsProcessing();
  host.EnableFrame(true);
  m_bBusy = 0;
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  if (!loaded) {
    // A decode failure (not a cancel, which has said so) or a shortage is
    // told once.
    if (outOfMemory)
      host.MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    else if (!cancelled)
      host.MessageBox(res::kOpenFailedMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return FALSE;
  }

  // The photo mosaic's states belong to the picture the cut image held.
  if (m_pWorkImage) DropMosaicStates();
  delete m_pImage;
  delete m_pWorkImage;
  delete m_pScratchImage;
  m_pImage = image.release();
  m_pWorkImage = work.release();
  m_pScratchImage = scratch.release();
  Refit(g_pMainView);
  Refit(g_pDKPView);
  Refit(g_pCenterView);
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
  // The file is read into an image of its own and replaces the picture only
  // once it is read: a file the reader refuses keeps the picture and its
  // steps rather than leaving an image with no pixels behind.
  auto added = std::make_unique<CQvImage>();
  try {
    added->LoadBmp24(request.path.c_str());
  } catch (const FileException&) {
    ui::host().MessageBox(res::cutout::IDS_OPEN_IMAGE_FAILED, ui::MB_OK);
    return;
  } catch (const std::bad_alloc&) {
    ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  delete m_pImage;
  m_pImage = added.release();
  cutout_views::InvalidateWhole({g_pMainView, g_pDKPView, g_pCenterView});
}
