/*
 * Main view that draws one layer of the document's image, chosen by the display mode. It binds the
 * display-mode and print commands and dispatches the capture and processing messages to their
 * handlers. The processing dialog and capture panel are made in the constructor and deleted in the
 * destructor, and every initial update resets the time-lapse capture defaults. Printing renders
 * OnDraw onto an offscreen surface of the client size and scales that onto the page through
 * PrintTarget.
 */
#include "views/CSorrelinView.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Profile.h"
#include "res/ViewResources.h"
#include "tools/CCaptureRangeDlg.h"
#include "views/CProcessingDlg.h"

CSorrelinView* g_pMainView = nullptr;

// Both readings come from the one ui::clock(); the time-of-day fields are copied from the system
// reading.
CaptureClock CaptureClock::Now() {
  ui::Clock& clock = ui::clock();
  CaptureClock c;
  c.system = clock.UtcNow();
  c.monotonicMs = clock.MonotonicMs();
  c.hour = c.system.hour;
  c.minute = c.system.minute;
  c.second = c.system.second;
  c.milliseconds = c.system.milliseconds;
  return c;
}

namespace {

const PointEditView::Ids kMainViewIds = {
    res::ID_VIEW_FIT,         res::ID_VIEW_ACTUAL_SIZE, res::ID_VIEW_REFRESH,
    res::ID_POINT_DELETE,     res::ID_POINT_SNAP,       res::ID_VIEW_SHOW_POINTS,
    res::ID_VIEW_HIDE_POINTS, &res::kViewMenu,          &res::kPointMenu,
};

}  // namespace

CSorrelinView::CSorrelinView(QWidget* parent) : PointEditView(kMainViewIds, parent) {
  g_pMainView = this;
  // Deleted in the destructor; the dialog's window itself is made later, by the first
  // ShowProcessingDialog.
  m_pProcessingDlg = new CProcessingDlg(this);
  m_pCapturePanel = new CCaptureRangeDlg(this);
  const struct {
    UINT id;
    int mode;
  } modes[] = {{res::ID_DISPLAY_BASE, DISPLAY_BASE},
               {res::ID_DISPLAY_OVER, DISPLAY_OVER},
               {res::ID_DISPLAY_MASK, DISPLAY_MASK},
               {res::ID_DISPLAY_COMPOSITE, DISPLAY_COMPOSITE}};
  // Each mode is captured by value in its lambdas; composite goes through OnDisplayComposite,
  // which also repaints the whole client area.
  for (const auto& m : modes) {
    const int mode = m.mode;
    BindCommand(m.id, [this, mode] {
      if (mode == DISPLAY_COMPOSITE) OnDisplayComposite();
      else SetDisplayMode(mode);
    });
    BindUpdate(m.id, [this, mode](ui::CmdUI& cmd) {
      cmd.SetCheck(m_nDisplayMode == mode ? 1 : 0);
      // All four modes are enabled only while the document is in compose mode.
      cmd.Enable(g_pDoc && g_pDoc->m_bComposeMode);
    });
  }
  BindCommand(res::ID_DRAW_REGION_POINTS, [this] { OnDrawRegionPoints(); });
  BindCommand(ui::ID_FILE_PRINT, [this] { OnFilePrint(); });
  BindCommand(ui::ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
  BindCommand(ui::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

CSorrelinView::~CSorrelinView() {
  // Killed before anything is deleted, so no capture tick arrives for this view during or after
  // its destruction.
  ui::timers().KillTimer(this, kCaptureTimerId);
  delete m_pCapturePanel;
  m_pCapturePanel = nullptr;
  delete m_pProcessingDlg;
  m_pProcessingDlg = nullptr;
  // Cleared only when it still names this view, so a newer main view keeps its registration.
  if (g_pMainView == this) g_pMainView = nullptr;
}

void CSorrelinView::OnInitialUpdate() {
  // A capture in progress ends here: its ticks would be ignored from now on,
  // so its timer goes too.
  ui::timers().KillTimer(this, kCaptureTimerId);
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
  SetScrollSizes(CSize(10, 10));
  m_fScale = 1.0f;
  // Does nothing while the document has no image; otherwise it refits the scale, resets the scroll
  // sizes and repaints.
  RemeasureKeptPicture();
}

// ---- what the main view shows

CQvImage* CSorrelinView::FitImage() const { return g_pDoc ? g_pDoc->m_pImage : nullptr; }
CQvImage* CSorrelinView::ScrollImage() const { return FitImage(); }
bool CSorrelinView::CanZoom() const { return FitImage() != nullptr; }
CQvImage* CSorrelinView::PictureImage() const { return FitImage(); }

bool CSorrelinView::DrawPicture(CDC* dc) {
  // OnDraw calls this only after PictureImage returned non-null, so the document and its image
  // exist here.
  CQvImage* image = g_pDoc->m_pImage;
  switch (m_nDisplayMode) {
    case DISPLAY_BASE:
      if (!image->IsBaseEmpty()) image->DrawBase(dc, m_fScale);
      break;
    case DISPLAY_OVER:
      if (!image->IsOverEmpty()) image->DrawOver(dc, m_fScale);
      break;
    case DISPLAY_MASK:
      if (!image->IsMaskEmpty()) image->DrawMask(dc, m_fScale);
      break;
    case DISPLAY_COMPOSITE:
      // Only the composite honours actual-size mode with a clipped partial draw; the single layers
      // are drawn whole at m_fScale.
      if (m_bFit) {
        image->Draw(dc, m_fScale);
      } else {
        image->DrawPart(dc, GetPaintPart(dc));
      }
      break;
    default:
      break;
  }
  // Always true, so points and lines are drawn even when the chosen layer is empty.
  return true;
}

void CSorrelinView::SetDisplayMode(int mode) {
  m_nDisplayMode = mode;
  if (g_pDoc && g_pDoc->m_pImage) {
    // Only the visible part of the scaled picture is repainted, since the grey outside it does not
    // depend on the mode.
    const CRect visible = GetVisibleImageRect();
    InvalidateRect(&visible, TRUE);
  }
}

void CSorrelinView::OnDisplayBase() { SetDisplayMode(DISPLAY_BASE); }
void CSorrelinView::OnDisplayOver() { SetDisplayMode(DISPLAY_OVER); }
void CSorrelinView::OnDisplayMask() { SetDisplayMode(DISPLAY_MASK); }

void CSorrelinView::OnDisplayComposite() {
  SetDisplayMode(DISPLAY_COMPOSITE);
  Invalidate(TRUE);
}

void CSorrelinView::SaveFitSetting() { ui::WriteProfileString("view", "sFit", m_bFit ? "TRUE" : "FALSE"); }

void CSorrelinView::OnDrawRegionPoints() {
  // Needs a selected point; the band is built for the segment starting at that point, and no
  // repaint follows.
  if (g_pDoc && g_pDoc->m_nCurPoint >= 0) g_pDoc->BuildSegmentHitBand(g_pDoc->m_nCurPoint, 50, TRUE);
}

// ---- printing

void CSorrelinView::PrintPage(QPrinter& printer) {
  // An empty client area prints nothing.
  const CRect client = GetClientRect();
  if (client.IsRectEmpty()) return;
  Surface page(client.Width(), client.Height());
  CDC dc(&page);
  OnPrepareDC(&dc);
  OnDraw(&dc);
  // The surface is bottom-up: wrap its rows and flip them upright.
  const QImage rows(page.Bits(), page.Width(), page.Height(), page.Stride(), QImage::Format_BGR888);
  QPainter painter;
  if (!painter.begin(&printer)) return;  // no printer to print on
  // One screen pixel per printer pixel would print a thumbnail on a high
  // resolution printer; the view keeps its size on the screen instead.
  const CRect target = PrintTarget(CSize(client.Width(), client.Height()), CSize(printer.width(), printer.height()),
                                   logicalDpiX(), printer.resolution());
  if (target.IsRectEmpty()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // mirrored(false, true) flips the rows vertically into a new image; the smooth transform softens
  // the scaling.
  painter.drawImage(QRect(target.left, target.top, target.Width(), target.Height()), rows.mirrored(false, true));
}

CRect CSorrelinView::PrintTarget(CSize viewSize, CSize page, double screenDpi, double printerDpi) {
  if (viewSize.cx <= 0 || viewSize.cy <= 0 || page.cx <= 0 || page.cy <= 0) return CRect();
  // Example: an 800 x 600 view at 96 dpi onto a 1200 dpi printer gives scale 12.5, which is 10000
  // x 7500. On a 9600 x 13000 page the width ratio 12 is smaller and wins, giving 9600 x 7200.
  double scale = screenDpi > 0 && printerDpi > 0 ? printerDpi / screenDpi : 1.0;
  scale = std::min({scale, static_cast<double>(page.cx) / viewSize.cx, static_cast<double>(page.cy) / viewSize.cy});
  // Rounded to the nearest pixel, at least 1 and never beyond the page.
  const int w = std::clamp(static_cast<int>(viewSize.cx * scale + 0.5), 1, static_cast<int>(page.cx));
  const int h = std::clamp(static_cast<int>(viewSize.cy * scale + 0.5), 1, static_cast<int>(page.cy));
  return CRect(0, 0, w, h);
}

bool CSorrelinView::OnPreparePrinting(QPrinter& printer) {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Dialog;
  request.templateId = static_cast<int>(ui::ID_FILE_PRINT);
  request.title = "印刷";
  // The responder may answer instead of the user; the real print dialog is shown only when it does
  // not.
  const int answer = ui::AskResponder(request);
  if (answer == ui::kNotAnswered) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  }
  if (answer != ui::IDOK) return false;
  // A path from the responder turns the job into a PDF file at that path.
  if (!request.path.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(request.path));
  }
  return true;
}

void CSorrelinView::OnFilePrint() {
  QPrinter printer(QPrinter::HighResolution);
  if (!OnPreparePrinting(printer)) return;
  OnBeginPrinting(printer);
  PrintPage(printer);
  OnEndPrinting(printer);
}

void CSorrelinView::OnFilePrintDirect() {
  QPrinter printer(QPrinter::HighResolution);
  // No dialog at all: the printer is used just as it was constructed.
  OnBeginPrinting(printer);
  PrintPage(printer);
  OnEndPrinting(printer);
}

void CSorrelinView::OnFilePrintPreview() {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Dialog;
  request.templateId = static_cast<int>(ui::ID_FILE_PRINT_PREVIEW);
  request.title = "印刷プレビュー";
  // Any answer from the responder, OK included, skips the preview entirely.
  if (ui::AskResponder(request) != ui::kNotAnswered) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  // The preview asks for pages whenever it needs them, and each request prints the current view
  // again.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPage(*p); });
  preview.exec();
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

// Moving or resizing the range panel changes nothing until a button is
// pressed.
std::intptr_t CSorrelinView::OnCaptureRangeMoved(std::uintptr_t, std::intptr_t) { return 0; }

std::intptr_t CSorrelinView::OnAbortProcessing(std::uintptr_t, std::intptr_t) {
  // Clearing m_bBusy is what stops the running operation, at its next test of the flag; the dialog
  // is hidden only if its window exists.
  if (g_pDoc) g_pDoc->m_bBusy = 0;
  if (m_pProcessingDlg && m_pProcessingDlg->IsCreated()) m_pProcessingDlg->ShowWindow(SW_HIDE);
  return 0;
}

void CSorrelinView::ShowProcessingDialog() {
  if (!m_pProcessingDlg) return;
  if (m_pProcessingDlg->IsCreated()) m_pProcessingDlg->ShowWindow(SW_SHOW);
  else m_pProcessingDlg->Create();
  // The operation that follows may run a while before it drains messages.
  m_pProcessingDlg->UpdateWindow();
}

// Takes the same path as an abort, so hiding the dialog always clears the processing flag too.
void CSorrelinView::HideProcessingDialog() { OnAbortProcessing(0, 0); }

void CSorrelinView::ResetTickClock() {
  // Two readings, the previous tick first, so the current tick is never
  // earlier than it.
  m_tickEnd = CaptureClock::Now();
  m_tickStart = CaptureClock::Now();
}
