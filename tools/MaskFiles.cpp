// The mask and over-layer file commands of composition mode: the mask or
// the over layer from a BMP file, the base layer copied into the over
// layer, a BMP opened as mask and merged with the current one, and the mask
// saved as a 24-bit BMP file.
#include "effects/commands/BusyFrameScope.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CompositionResources.h"
#include "res/CutOutResources.h"
#include "res/DocumentResources.h"
#include "tools/CCustomFileDialog.h"
#include "tools/COpenMaskDlg.h"
#include "views/CSorrelinView.h"

using namespace res::compose;

namespace {

constexpr int kBmpFormat = 1;

void ShowLayer(int displayMode) {
  if (!g_pMainView) return;
  g_pMainView->m_nDisplayMode = displayMode;
  cutout_views::InvalidateVisibleImage(g_pMainView);
}

void RepaintMainViewWhole() {
  if (g_pMainView) g_pMainView->Invalidate(TRUE);
}

// With all three layers present the composite is made again at once, so
// neither layer counts as changed for the next draw.
void RecomposeWhenComplete(CQvImage& img) {
  if (!img.basePixels || !img.overPixels || !img.maskPixels) return;
  img.Compose();
  img.maskChanged = 0;
  img.overChanged = 0;
}

// The open dialog of the mask and over-layer reads: BMP files, or JPEG
// files that the same BMP reader then reads. Empty when cancelled, and
// without asking while busy or, with a message, without a picture.
std::string ChooseLayerFile(const CSorrelinDoc& doc) {
  if (doc.m_bBusy) return std::string();
  if (!doc.m_pImage || doc.m_pImage->IsBaseEmpty()) {
    ui::host().MessageBox(IDS_NO_BACKGROUND, ui::MB_OK);
    return std::string();
  }
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = res::cutout::kAddImageFilter;
  request.defaultExt = kBmpExtension;
  request.flags = ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return std::string();
  return request.path;
}

}  // namespace

// ---- mask and over layer from a BMP file ------------------------------------------

void CSorrelinDoc::OnLoadMaskBmp() {
  const std::string path = ChooseLayerFile(*this);
  if (path.empty()) return;
  CQvImage& img = *m_pImage;
  try {
    // A refusal has been told by the reader itself.
    img.LoadMaskBmp(path.c_str());
  } catch (const FileException&) {
    ui::host().EnableFrame(true);
    ui::host().MessageBox(res::cutout::IDS_OPEN_IMAGE_FAILED, ui::MB_OK);
    return;
  }
  ui::host().EnableFrame(true);
  RecomposeWhenComplete(img);
  ShowLayer(DISPLAY_MASK);
}

void CSorrelinDoc::OnLoadOverBmp() {
  const std::string path = ChooseLayerFile(*this);
  if (path.empty()) return;
  try {
    m_pImage->LoadOverBmp(path.c_str());
  } catch (const FileException&) {
    ui::host().MessageBox(res::cutout::IDS_OPEN_IMAGE_FAILED, ui::MB_OK);
    return;
  }
  ShowLayer(DISPLAY_OVER);
}

void CSorrelinDoc::OnBaseToOver() {
  if (m_bBusy || !m_pImage) return;
  CQvImage& img = *m_pImage;
  img.BaseToOver();
  RecomposeWhenComplete(img);
  ShowLayer(DISPLAY_OVER);
}

// ---- the mask opened and merged, the mask saved -----------------------------------

void CSorrelinDoc::OnOpenMask() {
  if (!m_bComposeMode || m_bBusy || !m_pImage) return;
  CCustomFileDialog files(TRUE, nullptr, nullptr, ui::kHideReadOnly, kMaskOpenFilter);
  if (files.DoModal() != ui::IDOK) return;
  const std::string path = files.GetPathName();
  COpenMaskDlg merge;
  if (merge.DoModal() != ui::IDOK) return;

  effects::BusyFrameScope busy;
  CQvImage& img = *m_pImage;
  BOOL loaded = FALSE;
  try {
    // Without a mask there is nothing to merge into: the file becomes the
    // mask, as 新規に開く makes it.
    if (merge.m_nMergeMode == 0 || !img.maskPixels) loaded = img.LoadMaskBmp(path.c_str());
    else if (merge.m_nMergeMode == 1) loaded = img.LoadMask(path.c_str(), FALSE);
    else if (merge.m_nMergeMode == 2) loaded = img.LoadMask(path.c_str(), TRUE);
  } catch (const FileException&) {
    loaded = FALSE;
  }
  if (!loaded) {
    busy.EnableFrame();
    ui::host().MessageBox(res::kOpenFailedMessage, ui::MB_OK);
    return;
  }
  if (img.overPixels && img.basePixels) img.Compose();
  RepaintMainViewWhole();
}

void CSorrelinDoc::OnSaveMask() {
  if (!m_bComposeMode || m_bBusy || !m_pImage) return;
  // Without a mask (a test shot replaced the image) there is nothing to
  // write: the user is told at once.
  if (!m_pImage->maskPixels) {
    ui::host().MessageBox(res::cutout::IDS_SAVE_FAILED, ui::MB_OK);
    return;
  }
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileSave;
  request.filter = kMaskSaveFilter;
  request.defaultExt = kBmpExtension;
  request.path = kMaskSaveName;
  request.flags = ui::kOverwritePrompt | ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return;

  effects::BusyFrameScope busy;
  if (!m_pImage->SaveMask(request.path.c_str(), kBmpFormat)) ui::host().MessageBox(KitSaveFailedMessage(), ui::MB_OK);
  RepaintMainViewWhole();
}
