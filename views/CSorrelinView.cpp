#include "views/CSorrelinView.h"

#include <QDateTime>

#include "model/document/CSorrelinDoc.h"
#include "views/CProcessingDlg.h"

CSorrelinView* g_pMainView = nullptr;

CaptureClock CaptureClock::Now() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QDate d = now.date();
  const QTime t = now.time();
  CaptureClock c;
  c.year = d.year();
  c.month = d.month();
  c.dayOfWeek = d.dayOfWeek() % 7;  // Sunday is 0
  c.day = d.day();
  c.hour = c.wHour = t.hour();
  c.minute = c.wMinute = t.minute();
  c.second = c.wSecond = t.second();
  c.milliseconds = c.wMilliseconds = t.msec();
  return c;
}

CSorrelinView::CSorrelinView(QWidget* parent) : ViewPane(parent) {
  g_pMainView = this;
  m_pProcessingDlg = new CProcessingDlg(this);
}

CSorrelinView::~CSorrelinView() {
  delete m_pProcessingDlg;
  m_pProcessingDlg = nullptr;
  if (g_pMainView == this) g_pMainView = nullptr;
}

void CSorrelinView::OnInitialUpdate() {
  m_bRangeMode = 0;
  m_bCaptureRunning = 0;
  m_bCapturing = 0;
  m_strFilePrefix = "pic_";
  m_bTimeLimit = 1;
  m_bFrameLimit = 1;
  m_bDiskLimit = 1;
  m_nTimeLimitMin = 10;
  m_nFrameLimit = 1000;
  m_nDiskLimitGB = 1;
  m_nIntervalMs = 1000;
  m_rcCapture = CRect(0, 0, 300, 240);
  m_bRangeSet = 0;
  m_bRestartClock = 1;
  ResetTickClock();
  m_nFrameCount = 0;
  m_nStartFrameCount = 0;
  m_fScale = 1.0f;
}

std::intptr_t CSorrelinView::SendMessage(UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_CAPTURE_TESTSHOT: return OnCaptureTestShot(wParam, lParam);
    case WM_CAPTURE_RANGEMOVED: return OnCaptureRangeMoved(wParam, lParam);
    case WM_CAPTURE_SETRANGE: return OnCaptureSetRange(wParam, lParam);
    case WM_CAPTURE_RANGECANCEL: return OnCaptureRangeCancel(wParam, lParam);
    case WM_ABORT_PROCESSING: return OnAbortProcessing(wParam, lParam);
    default: return 0;
  }
}

// The capture handlers are filled by the capture tool.
std::intptr_t CSorrelinView::OnCaptureTestShot(std::uintptr_t, std::intptr_t) { return 0; }
std::intptr_t CSorrelinView::OnCaptureRangeMoved(std::uintptr_t, std::intptr_t) { return 0; }
std::intptr_t CSorrelinView::OnCaptureSetRange(std::uintptr_t, std::intptr_t) { return 0; }
std::intptr_t CSorrelinView::OnCaptureRangeCancel(std::uintptr_t, std::intptr_t) { return 0; }

std::intptr_t CSorrelinView::OnAbortProcessing(std::uintptr_t, std::intptr_t) {
  if (g_pDoc) g_pDoc->m_bBusy = 0;
  if (m_pProcessingDlg && m_pProcessingDlg->IsCreated()) m_pProcessingDlg->ShowWindow(SW_HIDE);
  return 0;
}

void CSorrelinView::ShowProcessingDialog() {
  if (!m_pProcessingDlg) return;
  if (m_pProcessingDlg->IsCreated()) m_pProcessingDlg->ShowWindow(SW_SHOW);
  else m_pProcessingDlg->Create();
}

void CSorrelinView::HideProcessingDialog() { OnAbortProcessing(0, 0); }
void CSorrelinView::OnTimer(UINT) {}

void CSorrelinView::ResetTickClock() {
  m_clockThisTick = CaptureClock::Now();
  m_clockLastTick = m_clockThisTick;
}
