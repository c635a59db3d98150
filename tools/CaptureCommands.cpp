// The document's capture commands (range, start, stop, pause, settings),
// their update handlers and the disk-space queries the capture and its
// settings dialog use. The commands forward to the main view's capture; a
// busy document makes each of them do nothing.
#include <algorithm>
#include <climits>

#include "model/document/CSorrelinDoc.h"
#include "platform/ui/FileSystem.h"
#include "res/CaptureResources.h"
#include "tools/CCaptureSettingsDlg.h"
#include "views/CSorrelinView.h"

long long CSorrelinDoc::GetDiskSpace(const std::string& folder, int kind) {
  if (kind < 1 || kind > 3) return 0;
  const ui::DiskSpace space = ui::QueryDiskSpace(folder);
  // -1 keeps an unknown size apart from a disk that really has 0 bytes.
  if (!space.known) return -1;
  return kind == 1 ? space.available : kind == 2 ? space.total : space.free;
}

int CSorrelinDoc::GetWorkFolderFreeKB() const {
  // Kind 1 asks for the available space of the work folder.
  const long long bytes = GetDiskSpace(m_strWorkFolder, 1);
  // An unknown size passes on as -1 instead of being divided. For example, 5368709120 bytes gives
  // 5242880 KiB.
  if (bytes < 0) return -1;
  // 2 TiB and more is more than an int of KiB holds: as much as it holds.
  return static_cast<int>(std::min<long long>(bytes / 1024, INT_MAX));
}

// ---- commands ----------------------------------------------------------------------

void CSorrelinDoc::OnTimeLapseStart() {
  if (!m_bBusy && g_pMainView) g_pMainView->StartCapture();
}

void CSorrelinDoc::OnTimeLapseStop() {
  if (!m_bBusy && g_pMainView) g_pMainView->StopCapture();
}

void CSorrelinDoc::OnTimeLapsePause() {
  if (!m_bBusy && g_pMainView) g_pMainView->ToggleCapturePause();
}

void CSorrelinDoc::OnTimeLapseRange() {
  if (!m_bBusy && g_pMainView) g_pMainView->ShowCapturePanel();
}

namespace {

// The view's capture settings and the dialog's members carry the same names.
template <class To, class From>
void CopyStopSettings(To& to, const From& from) {
  // The same template copies both ways: into the dialog from the view before the dialog runs, and
  // back into the view from the dialog after OK.
  to.m_nIntervalMs = from.m_nIntervalMs;
  to.m_nTimeLimitMin = from.m_nTimeLimitMin;
  to.m_nFrameLimit = from.m_nFrameLimit;
  to.m_nDiskLimitGB = from.m_nDiskLimitGB;
  to.m_bTimeLimit = from.m_bTimeLimit;
  to.m_bFrameLimit = from.m_bFrameLimit;
  to.m_bDiskLimit = from.m_bDiskLimit;
}

}  // namespace

void CSorrelinDoc::OnTimeLapseSettings() {
  if (m_bBusy || !g_pMainView) return;
  CSorrelinView& view = *g_pMainView;
  CCaptureSettingsDlg dlg;
  // The dialog starts from the document's folder state and the view's stop limits and file prefix.
  dlg.m_bFolderSet = m_bCaptureReady;
  dlg.m_strFolder = m_strWorkFolder;
  CopyStopSettings(dlg, view);
  dlg.m_strFileName = view.m_strFilePrefix;
  // Cancel leaves the document and the view exactly as they were. Any other result writes every
  // value back.
  if (dlg.DoModal() == ui::IDCANCEL) return;
  // m_bCaptureReady comes from the dialog's folder flag, and the start command's update handler
  // requires it.
  m_bCaptureReady = dlg.m_bFolderSet;
  m_strWorkFolder = dlg.m_strFolder;
  CopyStopSettings(view, dlg);
  view.m_strFilePrefix = dlg.m_strFileName;
}

// ---- update handlers ------------------------------------------------------------------

void CSorrelinDoc::OnUpdateTimeLapseStart(ui::CmdUI& cmd) const {
  if (!g_pMainView) return cmd.Enable(false);
  // The view sets the item's state first. The document's checks come afterwards, so they can only
  // turn it off, never on.
  g_pMainView->UpdateStartCaptureUI(cmd);
  // Start also stays disabled until a capture folder has been set.
  if (m_bBusy || !m_bCaptureReady) cmd.Enable(false);
}

void CSorrelinDoc::OnUpdateTimeLapseStop(ui::CmdUI& cmd) const {
  if (!g_pMainView) return cmd.Enable(false);
  g_pMainView->UpdateStopCaptureUI(cmd);
  if (m_bBusy) cmd.Enable(false);
}

void CSorrelinDoc::OnUpdateTimeLapsePause(ui::CmdUI& cmd) const {
  if (!g_pMainView) return cmd.Enable(false);
  g_pMainView->UpdatePauseCaptureUI(cmd);
  if (m_bBusy) cmd.Enable(false);
}

void CSorrelinDoc::OnUpdateTimeLapseRange(ui::CmdUI& cmd) const {
  if (!g_pMainView) return cmd.Enable(false);
  g_pMainView->UpdateCaptureRangeUI(cmd);
  if (m_bBusy) cmd.Enable(false);
}

void CSorrelinDoc::OnUpdateTimeLapseSettings(ui::CmdUI& cmd) const {
  // Settings stay disabled while the view is capturing, as well as when the document is busy or
  // there is no main view.
  cmd.Enable(g_pMainView && !g_pMainView->m_bCapturing && !m_bBusy);
}

void CSorrelinDoc::BindCaptureCommands() {
  // Each capture command id is bound to its command handler and its update handler, and both
  // forward to the document's members.
  BindCommand(res::ID_TIMELAPSE_START, [this] { OnTimeLapseStart(); });
  BindUpdate(res::ID_TIMELAPSE_START, [this](ui::CmdUI& cmd) { OnUpdateTimeLapseStart(cmd); });
  BindCommand(res::ID_TIMELAPSE_STOP, [this] { OnTimeLapseStop(); });
  BindUpdate(res::ID_TIMELAPSE_STOP, [this](ui::CmdUI& cmd) { OnUpdateTimeLapseStop(cmd); });
  BindCommand(res::ID_TIMELAPSE_PAUSE, [this] { OnTimeLapsePause(); });
  BindUpdate(res::ID_TIMELAPSE_PAUSE, [this](ui::CmdUI& cmd) { OnUpdateTimeLapsePause(cmd); });
  BindCommand(res::ID_TIMELAPSE_RANGE, [this] { OnTimeLapseRange(); });
  BindUpdate(res::ID_TIMELAPSE_RANGE, [this](ui::CmdUI& cmd) { OnUpdateTimeLapseRange(cmd); });
  BindCommand(res::ID_TIMELAPSE_SETTINGS, [this] { OnTimeLapseSettings(); });
  BindUpdate(res::ID_TIMELAPSE_SETTINGS, [this](ui::CmdUI& cmd) { OnUpdateTimeLapseSettings(cmd); });
}
