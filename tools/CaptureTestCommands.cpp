// The capture test commands: the area window shown over the screen with one
// grab of the capture rectangle, the work folder chosen by command, and the
// untimed test loop that grabs and saves up to 3000 frames as fast as it
// can ("test" + six digits + ".jpg" in the temporary folder, each listed at
// the top of the history bar), with its stop and pause commands. The loop
// passes messages on between passes, so the windows paint and the stop and
// pause commands arrive; a paused loop sleeps until messages come.
#include <cstdio>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/core/Paths.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CaptureResources.h"
#include "res/CompositionResources.h"
#include "tools/CCaptureAreaDlg.h"
#include "views/CSorrelinView.h"

namespace {

std::string TestFrameName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "test%06d.jpg", number);
  return name;
}

}  // namespace

void CSorrelinDoc::OnTimeLapseTestWindow() {
  // The grab replaces the image; not while an operation is using it.
  if (!g_pMainView || g_pMainView->IsCaptureBlocked()) return;
  if (m_pComposeWnd) {
    // One area window at a time. Closing the one of composition mode
    // leaves the mode, as closing it by hand does.
    if (m_bComposeMode) EndComposeMode();
    CCaptureAreaDlg* earlier = m_pComposeWnd;
    m_pComposeWnd = nullptr;
    delete earlier;
  }
  m_pComposeWnd = new CCaptureAreaDlg(g_pMainFrame);
  m_pComposeWnd->Create();
  m_pComposeWnd->ShowWindow(SW_SHOW);
  g_pMainView->GrabScreenRect();
}

void CSorrelinDoc::OnWorkFolder() {
  ui::ModalRequest request;
  request.title = res::kFrameFolderTitle;
  request.path = m_strWorkFolder;
  if (ui::ChooseFolder(request) == ui::IDOK) m_strWorkFolder = request.path;
}

void CSorrelinDoc::OnTimeLapseTest() {
  if (!g_pMainView) return;
  m_bTestPaused = 0;
  m_bTestStopped = 0;
  ++m_nTestLoopDepth;
  ui::Host& host = ui::host();
  for (int n = 0; n < res::compose::kTestFrameCount; ++n) {
    if (m_bTestPaused) {
      // Nothing to do until the user resumes or stops: the thread sleeps
      // until messages come.
      host.WaitForMessages();
      --n;  // the number does not move while paused
    } else {
      g_pMainView->GrabScreenRect();
      const std::string name = TestFrameName(n + 1);
      // A frame that cannot be written is passed over.
      if (m_pImage) m_pImage->SaveScratchJpeg(JoinPath(m_strScratchFolder, name).c_str());
      if (g_pMainFrame) g_pMainFrame->AddHistoryText(name);
      host.PumpMessages();
    }
    if (m_bTestStopped) break;
    if (!g_pMainView) break;  // the views are gone
  }
  m_bTestStopped = 1;
  --m_nTestLoopDepth;
}

void CSorrelinDoc::OnTimeLapseTestStop() { m_bTestStopped = 1; }

void CSorrelinDoc::OnTimeLapseTestPause() { m_bTestPaused = m_bTestPaused ? 0 : 1; }
