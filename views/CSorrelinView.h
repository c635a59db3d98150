// The main view: shows the document's image and owns what the three views
// and the tools share: the drag state of a point edit, the processing
// dialog and the time-lapse capture settings, clocks and counters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/Clock.h"
#include "views/PointEditor.h"

class CCaptureRangeDlg;
class CProcessingDlg;

// Messages that the capture panel and the processing dialog send to the
// main view.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_CAPTURE_TESTSHOT = WM_USER + 5;
constexpr UINT WM_CAPTURE_RANGEMOVED = WM_USER + 6;
constexpr UINT WM_CAPTURE_SETRANGE = WM_USER + 7;
constexpr UINT WM_CAPTURE_RANGECANCEL = WM_USER + 8;
constexpr UINT WM_ABORT_PROCESSING = WM_USER + 9;

// A time record of the capture: the system time (universal time) as read,
// its hour, minute, second and millisecond, and the monotonic count read
// with it, from which elapsed times and overruns are measured (the time of
// day wraps at every hour and at midnight).
struct CaptureClock {
  ui::SystemTime system;
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
  std::int64_t monotonicMs = 0;
  static CaptureClock Now();
};

// The capture timer of the main view.
constexpr UINT kCaptureTimerId = 1;

// Which layer of the image the main view shows.
constexpr int DISPLAY_BASE = 1;
constexpr int DISPLAY_OVER = 2;
constexpr int DISPLAY_MASK = 3;
constexpr int DISPLAY_COMPOSITE = 4;

class CSorrelinView : public PointEditView {
 public:
  explicit CSorrelinView(QWidget* parent = nullptr);
  ~CSorrelinView() override;

  void OnInitialUpdate() override;

  // Display-mode commands: the mode, and a repaint of the picture.
  void OnDisplayBase();
  void OnDisplayOver();
  void OnDisplayMask();
  void OnDisplayComposite();
  // Writes "view"/"sFit" as "TRUE" or "FALSE".
  void SaveFitSetting();
  // Lets the document build the hit band of the selected point's segment
  // with half-width 50 (nothing is drawn).
  void OnDrawRegionPoints();

  // Printing. The print dialog asks the modal responder first, which may
  // name a PDF file in its path; direct printing goes to the default
  // printer without it. Each page is OnDraw on a surface of the client
  // size at the current scale, placed on the page by PrintTarget.
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  // The print dialog; false when it was cancelled.
  bool OnPreparePrinting(QPrinter& printer);
  void OnBeginPrinting(QPrinter&) {}
  void OnEndPrinting(QPrinter&) {}
  void PrintPage(QPrinter& printer);
  // Where a view of viewSize screen pixels lands on a printable area of
  // page device pixels: at its size on the screen (screenDpi) converted to
  // the printer's printerDpi, shrunk to fit the page with its proportions
  // kept, at the page's top-left corner.
  static CRect PrintTarget(CSize viewSize, CSize page, double screenDpi, double printerDpi);

  // Delivers one of the WM_CAPTURE_* or WM_ABORT_PROCESSING messages to its
  // handler; other messages are ignored.
  std::intptr_t SendMessage(UINT message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

  std::intptr_t OnCaptureTestShot(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnCaptureRangeMoved(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnCaptureSetRange(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnCaptureRangeCancel(std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t OnAbortProcessing(std::uintptr_t wParam, std::intptr_t lParam);
  void ResetTickClock();

  // ---- time-lapse capture (tools/TimeLapseCapture.cpp) --------------------
  // Idle -> running: timer 1 every m_nIntervalMs; the first tick restarts
  // the clocks.
  void StartCapture();
  // Running or paused -> idle; the frame counter keeps its value.
  void StopCapture();
  // Running <-> paused; the time limit counts again from the resume.
  void ToggleCapturePause();
  // Timer 1 takes one frame per tick (other ids, and ticks while paused,
  // are ignored).
  void OnTimer(UINT idEvent);
  // Replaces the document's image by a grab of m_rcCapture; nothing is
  // redrawn. GrabAndShowScreenRect then fits and repaints the view in
  // composite display.
  void GrabScreenRect();
  void GrabAndShowScreenRect();
  // Hands pending window-system requests (a window just hidden) to the
  // server and lets this program's own windows repaint what it uncovered,
  // so the screen shows what lies under the window before a grab.
  static void FlushWindowSystem();
  void ResetElapsedClock();
  // Lets the user choose a folder and appends its JPEG files as materials.
  void AddFrameFolder();
  void AddFramesFromFolder();
  // The frame file name of frame `number`: prefix + the number padded with
  // zeros to six digits + ".jpg".
  static std::string FrameFileName(const std::string& prefix, int number);
  // True while a tick or a grab must not replace the image: a long
  // operation runs (processing flag set or frame disabled), a modal dialog
  // is up, or the previous tick is still at work.
  bool IsCaptureBlocked() const;
  // Enable rules the document's update handlers start from.
  void UpdateCaptureRangeUI(ui::CmdUI& cmd) const;
  void UpdateStartCaptureUI(ui::CmdUI& cmd) const;
  void UpdateStopCaptureUI(ui::CmdUI& cmd) const;
  void UpdatePauseCaptureUI(ui::CmdUI& cmd) const;

  // ---- capture range panel (tools/CCaptureRangeDlg.cpp) --------------------
  // Shows the panel (made on first use) and enters range mode.
  void ShowCapturePanel();

  // The modeless processing dialog around long operations: shown (its
  // window made on first use) and hidden again; hiding it also clears the
  // document's processing flag, so it always ends a long operation.
  void ShowProcessingDialog();
  void HideProcessingDialog();

  int m_nDisplayMode = DISPLAY_COMPOSITE;

  // Drag state shared by the three views.
  CPoint m_ptDragOrigin;
  int m_bDragging = 0;
  int m_bPointInserted = 0;

  // Time-lapse capture (defaults set again by every initial update).
  int m_bRangeMode = 0;
  int m_bCaptureRunning = 0;
  int m_bCapturing = 0;
  std::string m_strFilePrefix = "pic_";
  int m_bTimeLimit = 1;
  int m_bFrameLimit = 1;
  int m_bDiskLimit = 1;
  int m_nTimeLimitMin = 10;
  int m_nFrameLimit = 1000;
  int m_nDiskLimitGB = 1;
  int m_nIntervalMs = 1000;
  CRect m_rcCapture{0, 0, 300, 240};
  std::string m_strAddFolder;  // folder last chosen by AddFrameFolder
  int m_bRangeSet = 0;
  int m_bRestartClock = 1;
  CaptureClock m_tickStart;     // when the current tick's work began
  CaptureClock m_tickEnd;       // when the previous tick's work ended
  CaptureClock m_elapsedStart;  // start of the time limit
  int m_nFrameCount = 0;
  int m_nStartFrameCount = 0;
  int m_bTickInProgress = 0;
  CCaptureRangeDlg* m_pCapturePanel = nullptr;  // owned
  CProcessingDlg* m_pProcessingDlg = nullptr;  // owned

 protected:
  CQvImage* FitImage() const override;
  CQvImage* ScrollImage() const override;
  bool CanZoom() const override;
  CQvImage* PictureImage() const override;
  bool DrawPicture(CDC* dc) override;
  void OnZoomChanged() override { SaveFitSetting(); }
  // OnDraw paints every pixel, so nothing is erased first.
  bool OnEraseBkgnd(CDC&) override { return true; }

 private:
  void SetDisplayMode(int mode);
};

extern CSorrelinView* g_pMainView;
