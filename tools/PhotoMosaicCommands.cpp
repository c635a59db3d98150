// The commands around the photo-mosaic run: opening the background into the
// cut image, switching the cut image between the background before the last
// run (戻る) and the last mosaic (進む), saving the image under a new name,
// the stored states' files and the command map of the photo mosaic.
#include <algorithm>
#include <memory>

#include "app/CMainFrame.h"
#include "effects/commands/BusyFrameScope.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/KitBinding.h"
#include "platform/core/Paths.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "res/DocumentResources.h"
#include "res/PhotoMosaicResources.h"
#include "tools/CPhotoMosaicSettingsDlg.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

using namespace res::mosaic;

namespace {

// Deletes the file if it is there; a FileException from the delete is swallowed, so a caller
// clearing state files never fails on one of them.
void DeleteQuietly(const std::string& path) {
  try {
    CQvImage::DeleteFileIfPresent(path.c_str());
  } catch (const FileException&) {
    // A file that cannot be deleted is replaced by the next run.
  }
}

// True while the main view is capturing or in range mode; the settings command stays disabled for
// that time.
bool CaptureBusy() { return g_pMainView && (g_pMainView->m_bCapturing || g_pMainView->m_bRangeMode); }

}  // namespace

// ---- stored states ---------------------------------------------------------------

std::string CSorrelinDoc::GetMosaicStateFileName(int which) const {
  // An empty name when there is no temporary folder or `which` is outside 0..1. State 0 is the
  // background from before the last run and state 1 is the last mosaic; `which` indexes
  // kStateFileNames.
  if (m_strTempFolder.empty() || which < 0 || which > 1) return std::string();
  return JoinPath(m_strTempFolder, kStateFileNames[which]);
}

// Deletes only the files whose flag says they were written, then clears every flag and the mosaic
// held in memory. With the flags cleared, the update handlers disable both back and forward.
void CSorrelinDoc::DropMosaicStates() {
  if (m_bOriginalSaved) DeleteQuietly(GetMosaicStateFileName(0));
  if (m_bMosaicSaved) DeleteQuietly(GetMosaicStateFileName(1));
  m_bOriginalSaved = 0;
  m_bMosaicSaved = 0;
  m_bMosaicInMemory = 0;
  m_pMosaicAside.reset();
}

// Unlike DropMosaicStates, this tries both names whatever the flags say and leaves the flags as
// they are.
void CSorrelinDoc::DeleteMosaicStateFiles() {
  for (int which : {0, 1})
    if (!GetMosaicStateFileName(which).empty()) DeleteQuietly(GetMosaicStateFileName(which));
}

// ---- the background ----------------------------------------------------------------

void CSorrelinDoc::OnOpenBackImage() {
  // m_bBusy is set during a run or a load; each command tests it so none starts inside another.
  if (m_bBusy) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = kBackImageFilter;
  request.flags = ui::kFileMustExist | ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return;

  effects::BusyFrameScope busy;
  // The stored states belong to the background being replaced.
  if (m_pWorkImage) {
    // The old cut image is freed before the new one is read, so a failed load leaves m_pWorkImage
    // null.
    delete m_pWorkImage;
    m_pWorkImage = nullptr;
    DropMosaicStates();
  }
  auto background = std::make_unique<CQvImage>();
  // Held only around the load, so commands that test m_bBusy stay off while the file is read.
  m_bBusy = 1;
  const BOOL loaded = background->LoadImageFile(request.path.c_str());
  m_bBusy = 0;
  if (loaded) {
    // The document takes ownership through a raw pointer; it is freed later by `delete` in this
    // file's other commands.
    m_pWorkImage = background.release();
    cutout_views::Refit(g_pDKPView);
    busy.EnableFrame();
    return;
  }
  busy.EnableFrame();
  ui::host().MessageBox(res::kOpenFailedMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  cutout_views::InvalidateWhole({g_pDKPView});
}

// ---- back and forward ----------------------------------------------------------------

bool CSorrelinDoc::ShowMosaicState(int which) {
  if (m_bBusy) return false;
  std::unique_ptr<CQvImage> state;
  // Forward prefers the mosaic held in memory over the file. Moving it out empties m_pMosaicAside
  // while m_bMosaicInMemory stays 1, so a later back puts the mosaic aside again.
  if (which == 1 && m_pMosaicAside) {
    state = std::move(m_pMosaicAside);
  } else {
    // The state is read whole before the cut image is replaced: a file that
    // cannot be read leaves the picture on show as it is.
    state = std::make_unique<CQvImage>();
    // The size comes from the stored dimensions of that state and is set before the read.
    state->width = which == 0 ? m_nOriginalWidth : m_nMosaicWidth;
    state->height = which == 0 ? m_nOriginalHeight : m_nMosaicHeight;
    state->bytesPerPixel = 3;
    try {
      state->LoadHistoryFile(GetMosaicStateFileName(which).c_str());
    } catch (const FileException&) {
      ui::host().MessageBox(res::kOpenFailedMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
    // Set again after the read, so the state is 3 bytes per pixel whatever the read left behind.
    state->bytesPerPixel = 3;
  }
  // A mosaic that lives only in memory is on show until it is put aside.
  if (which == 0 && m_bMosaicInMemory && !m_pMosaicAside)
    m_pMosaicAside.reset(m_pWorkImage);
  else
    delete m_pWorkImage;
  // The state read in becomes the cut image; the old one is either put aside above or deleted.
  m_pWorkImage = state.release();
  // The view's fit scale and scroll sizes follow the new size, which may differ between the two
  // states.
  if (g_pDKPView) {
    g_pDKPView->UpdateFitScale();
    g_pDKPView->UpdateScrollSizes();
    g_pDKPView->Invalidate(TRUE);
  }
  // This flag alone decides which of back and forward can be enabled.
  m_bShowingOriginal = which == 0 ? 1 : 0;
  return true;
}

// The result is dropped; a failed read has already shown its message.
void CSorrelinDoc::OnMosaicBack() { ShowMosaicState(0); }
void CSorrelinDoc::OnMosaicForward() { ShowMosaicState(1); }

void CSorrelinDoc::OnUpdateMosaicBack(ui::CmdUI& cmd) const {
  // Back needs the mosaic on show and a background state file that was written.
  cmd.Enable(m_bShowingOriginal == 0 && m_bOriginalSaved != 0 && !m_bBusy);
}

void CSorrelinDoc::OnUpdateMosaicForward(ui::CmdUI& cmd) const {
  // Forward needs the background on show and a mosaic, either stored in its file or held in
  // memory.
  cmd.Enable(m_bShowingOriginal != 0 && (m_bMosaicSaved != 0 || m_pMosaicAside) && !m_bBusy);
}

// ---- save as ----------------------------------------------------------------------------

int CSorrelinDoc::SaveFormatOfName(const std::string& path) {
  // Takes the text after the last dot of the file-name part and compares it with case. The index
  // matches the jpg, bmp, png, tif order passed to SaveImage. For example, "pic.png" gives 2,
  // while "PIC.PNG" or a name with no dot gives -1.
  const std::string name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return -1;
  const std::string extension = name.substr(dot + 1);
  const char* const formats[] = {"jpg", "bmp", "png", "tif"};
  for (int format = 0; format < 4; ++format)
    if (extension == formats[format]) return format;
  return -1;
}

void CSorrelinDoc::OnSaveImageAs() {
  // Saves m_pImage, the material image, not the cut image m_pWorkImage.
  if (!m_pImage) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileSave;
  request.filter = kSaveAsFilter;
  request.defaultExt = ".bmp";
  request.path = kSaveAsDefaultName;
  request.flags = ui::kOverwritePrompt | ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return;

  effects::BusyFrameScope busy;
  const int format = SaveFormatOfName(request.path);
  // Another extension gives no format, and nothing is written.
  const BOOL saved = format >= 0 && m_pImage->SaveImage(request.path.c_str(), format);
  // A known format that failed to save gets the kit's message; an unknown extension gets
  // IDS_SAVE_FAILED.
  if (!saved) ui::host().MessageBox(format >= 0 ? KitSaveFailedMessage() : res::cutout::IDS_SAVE_FAILED, ui::MB_OK);
  if (g_pMainView) {
    // The main view switches to composite display whether or not the save succeeded.
    g_pMainView->m_nDisplayMode = DISPLAY_COMPOSITE;
    g_pMainView->Invalidate(TRUE);
  }
}

void CSorrelinDoc::OnUpdateSaveImageAs(ui::CmdUI& cmd) const { cmd.Enable(m_pImage && !m_bComposeMode); }

// ---- command map ----------------------------------------------------------------------

void CSorrelinDoc::BindPhotoMosaicCommands() {
  BindCommand(res::ID_FILE_OPEN_BACK_IMAGE, [this] { OnOpenBackImage(); });
  BindCommand(ID_FILE_SAVE_IMAGE_AS, [this] { OnSaveImageAs(); });
  BindUpdate(ID_FILE_SAVE_IMAGE_AS, [this](ui::CmdUI& cmd) { OnUpdateSaveImageAs(cmd); });
  BindCommand(ID_MOSAIC_BACK, [this] { OnMosaicBack(); });
  BindUpdate(ID_MOSAIC_BACK, [this](ui::CmdUI& cmd) { OnUpdateMosaicBack(cmd); });
  BindCommand(ID_MOSAIC_FORWARD, [this] { OnMosaicForward(); });
  BindUpdate(ID_MOSAIC_FORWARD, [this](ui::CmdUI& cmd) { OnUpdateMosaicForward(cmd); });
  BindCommand(ID_MOSAIC_SETTINGS, [this] { OnPhotoMosaicSettings(); });
  BindUpdate(ID_MOSAIC_SETTINGS, [this](ui::CmdUI& cmd) { OnUpdatePhotoMosaicSettings(cmd); });
  BindCommand(ID_MOSAIC_RUN, [this] { OnPhotoMosaicRun(); });
  BindUpdate(ID_MOSAIC_RUN, [this](ui::CmdUI& cmd) { OnUpdatePhotoMosaicRun(cmd); });
  BindCommand(ID_MOSAIC_SAVE_TILE, [this] { OnMosaicSaveTile(); });
  BindUpdate(ID_MOSAIC_SAVE_TILE, [this](ui::CmdUI& cmd) { OnUpdateMosaicSaveTile(cmd); });
}

void CSorrelinDoc::OnUpdatePhotoMosaicSettings(ui::CmdUI& cmd) const {
  // Settings need both the material image and the cut image.
  cmd.Enable(m_pImage && m_pWorkImage && !m_bBusy && !CaptureBusy());
}

// ---- settings ----------------------------------------------------------------------------

void CSorrelinDoc::OnPhotoMosaicSettings() {
  if (m_bBusy) return;
  CPhotoMosaicSettingsDlg dlg;
  dlg.m_nSrcWidth = m_pWorkImage ? m_pWorkImage->width : 0;
  dlg.m_nSrcHeight = m_pWorkImage ? m_pWorkImage->height : 0;
  // A stored size of zero, before any settings have been accepted, falls back to the source's own
  // size.
  dlg.m_nBackWidth = m_nMosaicWidth ? m_nMosaicWidth : dlg.m_nSrcWidth;
  dlg.m_nBackHeight = m_nMosaicHeight ? m_nMosaicHeight : dlg.m_nSrcHeight;
  dlg.m_nTileSrcWidth = m_pImage ? m_pImage->width : 0;
  dlg.m_nTileSrcHeight = m_pImage ? m_pImage->height : 0;
  dlg.m_nTileWidth = m_nTileWidth ? m_nTileWidth : dlg.m_nTileSrcWidth;
  dlg.m_nTileHeight = m_nTileHeight ? m_nTileHeight : dlg.m_nTileSrcHeight;
  dlg.m_bKeepBackAspect = m_bKeepBackAspect;
  dlg.m_bKeepTileAspect = m_bKeepTileAspect;
  dlg.m_bCorrectTiles = m_bCorrectTiles;
  dlg.m_bCorrectBack = m_bCorrectBack;
  dlg.m_nTileCorrection = m_nTileCorrection;
  dlg.m_nBackCorrection = m_nBackCorrection;
  dlg.m_nSelectMethod = m_nMosaicMode;
  dlg.m_nScatter = m_nCandidateCount;
  dlg.m_nRedWeight = m_nWeightR;
  dlg.m_nGreenWeight = m_nWeightG;
  dlg.m_nBlueWeight = m_nWeightB;
  // The dialog is told how many materials are enabled.
  dlg.m_nUsableTiles = static_cast<int>(std::count_if(m_materialEnabled.begin(), m_materialEnabled.end(),
                                                      [](int e) { return e != 0; }));
  if (dlg.DoModal() != ui::IDOK) return;

  m_nTileWidth = dlg.m_nTileWidth;
  m_nTileHeight = dlg.m_nTileHeight;
  // Integer division trims the background to whole tiles. For example, a width of 1000 with
  // 64-pixel tiles gives 15 columns and a mosaic width of 960.
  m_nTileCols = dlg.m_nBackWidth / m_nTileWidth;
  m_nMosaicWidth = m_nTileCols * m_nTileWidth;
  m_nTileRows = dlg.m_nBackHeight / m_nTileHeight;
  m_nMosaicHeight = m_nTileRows * m_nTileHeight;
  m_bKeepBackAspect = dlg.m_bKeepBackAspect;
  m_bKeepTileAspect = dlg.m_bKeepTileAspect;
  m_bCorrectTiles = dlg.m_bCorrectTiles;
  m_bCorrectBack = dlg.m_bCorrectBack;
  m_nMosaicMode = dlg.m_nSelectMethod;
  m_nTileCorrection = dlg.m_nTileCorrection;
  m_nBackCorrection = dlg.m_nBackCorrection;
  m_nWeightR = dlg.m_nRedWeight;
  m_nWeightG = dlg.m_nGreenWeight;
  m_nWeightB = dlg.m_nBlueWeight;
  // At most one candidate per line of the history list, and at least one:
  // with an empty list the selection still has a candidate to draw.
  const int lines = g_pMainFrame ? g_pMainFrame->GetHistoryCount() : 0;
  // For example, a scatter of 5 with 3 history lines gives 3; with no lines it gives 1.
  m_nCandidateCount = std::max(1, std::min(dlg.m_nScatter, lines));
  // This flag is what enables the run command in OnUpdatePhotoMosaicRun.
  m_bMosaicSettingsDone = 1;
}
