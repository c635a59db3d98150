// The document's core: construction and destruction, the private temporary
// folder, the history file names, undo and redo, the photo mosaic's list
// commands and the document's command map.
#include "model/document/CSorrelinDoc.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <utility>
#include <unistd.h>

#include "app/CMainFrame.h"
#include "model/document/CPointSensitivityDlg.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/LayerMemory.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/DocumentResources.h"
#include "res/EffectCommandResources.h"
#include "res/ShellResources.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

CSorrelinDoc* g_pDoc = nullptr;

namespace {

void RepaintMainView() {
  if (g_pMainView) g_pMainView->Invalidate(TRUE);
}

}  // namespace

CSorrelinDoc::CSorrelinDoc() {
  m_nLimitDistance = CPointSensitivityDlg::StoredSensitivity();

  const CPoint origin[6] = {};
  for (CPoint& p : m_hitBandPoints) p = CPoint(0, 0);
  m_rgnHitBand.CreatePolygonRgn(origin, 6, ALTERNATE);

  m_backColor = RgbBytes::FromColorRef(ui::GetProfileColour("color", "back_color", 0xFFFFFF));
  m_bCutDone = 0;
  m_pointColor = RgbBytes::FromColorRef(ui::GetProfileColour("color", "point_base", 0xFFFFFF));
  m_lineColor = RgbBytes::FromColorRef(ui::GetProfileColour("color", "line_base", 0));

  m_nCurPoint = -1;
  m_bComposeMode = 0;
  m_pComposeWnd = nullptr;

  InitTempFolder();
  g_pDoc = this;

  m_pImage = m_pWorkImage = m_pScratchImage = nullptr;
  m_bSolidSizeEnabled = 1;
  m_nHistoryLast = m_nHistoryPos = -1;

  m_strScratchFolder = m_strTempFolder;
  m_strWorkFolder.clear();

  m_bShowingOriginal = 1;
  m_bBusy = 0;
  m_nRegionEditState = 0;

  // Cancellable routines of the running program ask this document's flag.
  if (auto* qtHost = dynamic_cast<qtui::QtHost*>(ui::InstalledHost()))
    qtHost->SetProcessingQuery([this] { return m_bBusy != 0; });
  // The last guard: a command or event that runs out of memory part-way
  // ends with the message, never with the program.
  ui::router().SetOutOfMemoryHandler([](bool outermost) {
    if (g_pDoc) g_pDoc->OnOutOfMemory(outermost);
    else ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  });

  BindCommands();
}

CSorrelinDoc::~CSorrelinDoc() {
  if (auto* qtHost = dynamic_cast<qtui::QtHost*>(ui::InstalledHost())) qtHost->SetProcessingQuery(nullptr);

  m_pComposeWnd = nullptr;
  RemoveTempFolder();

  m_points.clear();
  m_pointR.clear();
  m_pointG.clear();
  m_pointB.clear();
  m_tmpPoints.clear();
  m_tmpR.clear();
  m_tmpG.clear();
  m_tmpB.clear();
  m_materialDistance.clear();
  ResetRunLists();
  ResetMaterialLists();

  delete m_pImage;
  m_pImage = nullptr;
  delete m_pWorkImage;
  m_pWorkImage = nullptr;
  delete m_pScratchImage;
  m_pScratchImage = nullptr;
  // The block kept for the next layer of the picture's size.
  layer_memory::ReleaseSpare();

  if (g_pDoc == this) g_pDoc = nullptr;
}

BOOL CSorrelinDoc::OnNewDocument() {
  m_strPathName.clear();
  m_strTitle = "無題";
  g_pDoc = this;
  return TRUE;
}

BOOL CSorrelinDoc::OnOpenDocument(const std::string& path) {
  // Opened as any file the user names is: a regular file only, never
  // blocking on a pipe.
  const int fd = OpenRegularFile(path.c_str());
  if (fd < 0) return FALSE;
  ::close(fd);
  return TRUE;
}

void CSorrelinDoc::SetPathName(const std::string& path) {
  m_strPathName = path;
  m_strTitle = FileNamePart(path);
}

void CSorrelinDoc::OnOutOfMemory(bool outermost) {
  // Nothing runs beneath the command that failed: whatever it left set (the
  // processing flag, the processing dialog, the disabled frame) is put back,
  // so the next command is taken. Beneath a running operation that
  // operation ends them itself.
  if (outermost) {
    m_bBusy = 0;
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    ui::host().EnableFrame(true);
  }
  // One message at a time: events that keep coming while it is shown (a
  // running timer) and fail the same way add none.
  static bool telling = false;
  if (telling) return;
  telling = true;
  struct EndTelling {
    ~EndTelling() { telling = false; }
  } endTelling;
  ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// ---- temporary folder and history ------------------------------------------

void CSorrelinDoc::InitTempFolder() {
  // A private folder with an unpredictable name: no other user can plant or
  // read history files in it, and two running copies never share one. The
  // folders of runs that were killed go first, so they never pile up.
  const std::string root = HistoryFolder::TemporaryRoot();
  HistoryFolder::RemoveAbandoned(root, res::kAppTitle);
  if (!m_historyFolder.Make(root, res::kAppTitle))
    ui::host().MessageBox(res::kNoHistoryFolderMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  m_strTempFolder = m_historyFolder.Path();
}

void CSorrelinDoc::RemoveTempFolder() {
  DeleteMosaicTempFiles();
  DeleteMosaicStateFiles();
  // Every history file ever written lies between the scratch file (-1) and
  // the last step.
  for (int step = -1; step <= m_nHistoryLast; ++step) {
    const std::string path = GetHistoryFileName(step);
    if (path.empty()) break;
    try {
      CQvImage::DeleteFileIfPresent(path.c_str());
    } catch (const FileException&) {
      // A file that cannot be deleted keeps the folder; nothing to tell.
    }
  }
  m_historyFolder.Remove();
  m_strTempFolder.clear();
}

std::string CSorrelinDoc::GetHistoryFileName(int step) const {
  if (m_strTempFolder.empty()) return std::string();
  return JoinPath(m_strTempFolder, res::kHistoryFilePrefix + std::to_string(step) + ".tmp");
}

void CSorrelinDoc::DeleteMosaicTempFiles() {
  for (const std::string& path : m_materialTempPaths) {
    try {
      CQvImage::DeleteFileIfPresent(path.c_str());
    } catch (const FileException&) {
      // A tile file that cannot be deleted stays; the next run rewrites it.
    }
  }
}

void CSorrelinDoc::ResetRunLists() {
  m_candidateMaterials.clear();
  m_tileMaterial.clear();
  m_materialMeanR.clear();
  m_materialMeanG.clear();
  m_materialMeanB.clear();
  m_tileMeanR.clear();
  m_tileMeanG.clear();
  m_tileMeanB.clear();
}

void CSorrelinDoc::ResetMaterialLists() {
  m_materialNames.clear();
  m_materialTempPaths.clear();
  m_materialPaths.clear();
  m_materialEnabled.clear();
  m_materialUseCount.clear();
  m_materialTileNames.clear();
}

// ---- undo and redo ------------------------------------------------------------

void CSorrelinDoc::OnEditUndo() {
  if (m_bBusy) return;
  if (m_nHistoryPos <= 0) {
    ui::host().MessageBox(res::IDS_UNDO_AT_START, ui::MB_OK);
    return;
  }
  MoveToHistoryStep(m_nHistoryPos - 1);
}

void CSorrelinDoc::OnEditRedo() {
  if (m_bBusy) return;
  if (m_nHistoryPos == m_nHistoryLast) {
    ui::host().MessageBox(res::IDS_REDO_AT_END, ui::MB_OK);
    return;
  }
  MoveToHistoryStep(m_nHistoryPos + 1);
}

bool CSorrelinDoc::MoveToHistoryStep(int step) {
  if (!m_pImage) return false;
  // Everything the step needs is had before anything changes: its layer,
  // read and checked whole, and for a picture of another size the cut
  // image's two layers of that size. A bad or missing file, or memory that
  // cannot be had, leaves the picture, the position and the list as they
  // were.
  CQvImage loaded;
  CQvImage workLayers;
  try {
    loaded.LoadHistoryFile(GetHistoryFileName(step).c_str());
    if (m_pWorkImage && (loaded.width != m_pImage->width || loaded.height != m_pImage->height)) {
      workLayers.width = loaded.width;
      workLayers.height = loaded.height;
      workLayers.pixels = workLayers.AllocLayer(false);
      workLayers.overPixels = workLayers.AllocLayer(false);
    }
  } catch (const FileException&) {
    ui::host().MessageBox(res::kOpenFailedMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  } catch (const std::bad_alloc&) {
    ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  m_pImage->TakePixels(loaded);
  m_nHistoryPos = step;

  FitWorkImagesToImage(&workLayers);
  if (g_pMainFrame) g_pMainFrame->SelectHistoryStep(step);
  if (g_pMainView) {
    g_pMainView->UpdateFitScale();
    g_pMainView->UpdateScrollSizes();
    g_pMainView->m_nDisplayMode = DISPLAY_COMPOSITE;
    g_pMainView->Invalidate(TRUE);
  }
  return true;
}

void CSorrelinDoc::FitWorkImagesToImage(CQvImage* prepared) {
  // A picture of another size: the cut image follows the image, so no copy
  // between the two can run past a layer; the cut is gone with it.
  if (!m_pImage || !m_pWorkImage ||
      (m_pWorkImage->width == m_pImage->width && m_pWorkImage->height == m_pImage->height))
    return;
  ResetWorkImageToImage(prepared);
  m_bCutDone = 0;
  if (m_pScratchImage) {
    CQvImage::FreeLayer(m_pScratchImage->basePixels);
    CQvImage::FreeLayer(m_pScratchImage->pixels);
    CQvImage::FreeLayer(m_pScratchImage->overPixels);
    CQvImage::FreeLayer(m_pScratchImage->maskPixels);
    m_pScratchImage->width = m_pImage->width;
    m_pScratchImage->height = m_pImage->height;
  }
  // No block of the old size is kept for later.
  layer_memory::ReleaseSpare();
  for (PointEditView* view : {static_cast<PointEditView*>(g_pCenterView), static_cast<PointEditView*>(g_pDKPView)}) {
    if (!view) continue;
    view->UpdateFitScale();
    view->UpdateScrollSizes();
    view->Invalidate(TRUE);
  }
}

void CSorrelinDoc::ResetWorkImageToImage(CQvImage* prepared) {
  if (!m_pImage || !m_pWorkImage) return;
  CQvImage& work = *m_pWorkImage;
  if (work.width != m_pImage->width || work.height != m_pImage->height) {
    // The edit the cut image held, and the image before a confirmation in
    // its base, belong to a picture of another size: there is nothing left
    // to confirm or take back.
    m_nRegionEditState = 0;
    CQvImage::FreeLayer(work.basePixels);
    CQvImage::FreeLayer(work.pixels);
    CQvImage::FreeLayer(work.overPixels);
    CQvImage::FreeLayer(work.maskPixels);
    work.width = m_pImage->width;
    work.height = m_pImage->height;
    work.bytesPerPixel = 3;
    if (prepared && prepared->width == work.width && prepared->height == work.height) {
      std::swap(work.pixels, prepared->pixels);
      std::swap(work.overPixels, prepared->overPixels);
    }
  }
  // The picture is the pixels layer, or the base layer of a solid image.
  const BYTE* picture = m_pImage->pixels ? m_pImage->pixels : m_pImage->basePixels;
  if (!picture) return;
  const auto bytes = static_cast<std::size_t>(m_pImage->LayerBytes());
  if (!work.pixels) work.pixels = work.AllocLayer(false);
  if (!work.overPixels) work.overPixels = work.AllocLayer(false);
  std::memcpy(work.pixels, picture, bytes);
  std::memcpy(work.overPixels, picture, bytes);
}

void CSorrelinDoc::OnUpdateEditUndo(ui::CmdUI& cmd) const {
  cmd.Enable(m_nHistoryPos != 0 && m_pImage && !m_bComposeMode);
}

void CSorrelinDoc::OnUpdateEditRedo(ui::CmdUI& cmd) const {
  cmd.Enable(m_nHistoryPos != m_nHistoryLast && m_pImage && !m_bComposeMode);
}

void CSorrelinDoc::OnUpdateComposeMode(ui::CmdUI& cmd) const { cmd.Enable(m_pImage && !m_bComposeMode); }

void CSorrelinDoc::OnUpdateOpenImage(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bBusy && !(g_pMainView && g_pMainView->m_bCapturing));
}

// ---- photo-mosaic material list ----------------------------------------------

void CSorrelinDoc::OnAddMaterialFolder() {
  if (m_bBusy) return;
  if (g_pMainView) g_pMainView->AddFrameFolder();
  // Whether or not a folder was added, the newest material's line is shown.
  if (!m_materialPaths.empty() && g_pMainFrame)
    g_pMainFrame->SelectHistoryFromEnd(static_cast<int>(m_materialPaths.size()) - 1);
}

void CSorrelinDoc::OnClearMaterials() {
  if (m_bBusy) return;
  ResetMaterialLists();
  if (g_pMainFrame) g_pMainFrame->ClearHistory();
  delete m_pImage;
  m_pImage = nullptr;
  RepaintMainView();
}

// ---- command map ----------------------------------------------------------------

void CSorrelinDoc::BindCommands() {
  BindCommand(res::ID_EDIT_UNDO_STEP, [this] { OnEditUndo(); });
  BindUpdate(res::ID_EDIT_UNDO_STEP, [this](ui::CmdUI& cmd) { OnUpdateEditUndo(cmd); });
  BindCommand(res::ID_EDIT_REDO_STEP, [this] { OnEditRedo(); });
  BindUpdate(res::ID_EDIT_REDO_STEP, [this](ui::CmdUI& cmd) { OnUpdateEditRedo(cmd); });
  BindUpdate(res::ID_COMPOSE_MODE, [this](ui::CmdUI& cmd) { OnUpdateComposeMode(cmd); });

  for (UINT id : {res::ID_FILE_OPEN_BACK_IMAGE, res::ID_MOSAIC_ADD_FOLDER, res::ID_MOSAIC_CLEAR_MATERIALS})
    BindUpdate(id, [this](ui::CmdUI& cmd) { OnUpdateOpenImage(cmd); });
  BindCommand(res::ID_MOSAIC_ADD_FOLDER, [this] { OnAddMaterialFolder(); });
  BindCommand(res::ID_MOSAIC_CLEAR_MATERIALS, [this] { OnClearMaterials(); });

  BindCommand(res::ID_POINT_REINSERT, [this] { OnReinsertPoint(); });
  BindUpdate(res::ID_POINT_REINSERT, [](ui::CmdUI&) {});
  BindCommand(res::ID_POINT_DELETE_ALL, [this] { OnDeleteAllPoints(); });
  BindUpdate(res::ID_POINT_DELETE_ALL, [this](ui::CmdUI& cmd) { OnUpdateHasPoints(cmd); });

  for (UINT id : res::kDocumentEmptyHookIds) BindCommand(id, [this] { EmptyHook(); });
  BindUpdate(65535, [](ui::CmdUI&) {});

  BindEffectCommands();
  BindRegionEditCommands();
}
