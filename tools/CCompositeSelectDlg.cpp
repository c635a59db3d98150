/*
 * Lets the user pick a history step of the image's size. OnInitDialog fills the list from the main
 * frame's history lines and remembers the step of the selected line. Each selection change reads
 * the step's size: a good step is accepted and previewed; a bad one brings a message and the
 * remembered line back. The preview is painted through a SurfaceWidget made in place of the
 * IDC_PREVIEW control. OK hands a layer to m_chosen, which the caller takes with TakeStepLayer.
 * m_bSelecting keeps selections made by code from running the change handler.
 */
#include "tools/CCompositeSelectDlg.h"

#include <QListWidget>
#include <QPalette>

#include <algorithm>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/FileException.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/Host.h"
#include "res/CompositionResources.h"

using namespace res::compose;

namespace {

// Replaces only the first occurrence; text without it comes back unchanged. For example, "no %1"
// with "a.bmp" gives "no a.bmp".
std::string ReplaceFirst(std::string text, const char* what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(what), with);
  return text;
}

}  // namespace

CCompositeSelectDlg::CCompositeSelectDlg(QWidget* parent) : CDialog(kCompositeSelectTemplate, parent) {
  OnChanged(IDC_HISTORY_LIST, [this] { OnSelchangeStepList(); });
}

CCompositeSelectDlg::~CCompositeSelectDlg() = default;

QWidget* CCompositeSelectDlg::CreateControl(const res::Control& control) {
  // Only the preview control is replaced. Its background takes the dialog's window colour, so the
  // area outside the picture matches the dialog.
  if (control.id != IDC_PREVIEW) return CDialog::CreateControl(control);
  m_pPreview = new SurfaceWidget(this, &m_owner);
  const QColor back = palette().color(QPalette::Window);
  m_pPreview->SetBackgroundColor(RGB(back.red(), back.green(), back.blue()));
  return m_pPreview;
}

BYTE* CCompositeSelectDlg::TakeStepLayer() {
  if (!m_chosen) return nullptr;
  // basePixels is cleared before the reset, so the layer passes to the caller on its own. A second
  // call finds m_chosen empty and returns nullptr.
  BYTE* layer = m_chosen->basePixels;
  m_chosen->basePixels = nullptr;
  m_chosen.reset();
  return layer;
}

int CCompositeSelectDlg::StepOfLine(int line) {
  // Without a main frame, each line number stands for the step of the same number.
  return g_pMainFrame ? g_pMainFrame->HistoryStepOfLine(line) : line;
}

BOOL CCompositeSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Keeps the change handler quiet while SetCurSel runs in the loop.
  m_bSelecting = true;
  ResetContent(IDC_HISTORY_LIST);
  m_nCurrentStep = m_nSelectedStep = -1;
  const int lines = g_pMainFrame ? g_pMainFrame->GetHistoryCount() : 0;
  for (int line = 0; line < lines; ++line) {
    AddString(IDC_HISTORY_LIST, g_pMainFrame->GetHistoryItemText(line));
    if (g_pMainFrame->IsHistoryItemSelected(line)) {
      SetCurSel(IDC_HISTORY_LIST, line);
      // If more than one line reports itself selected, the last one wins.
      m_nCurrentStep = m_nSelectedStep = StepOfLine(line);
    }
  }
  m_bSelecting = false;
  // OK stays disabled until a step other than the current one is chosen.
  EnableDlgItem(ui::IDOK, false);
  LoadPreview();
  return TRUE;
}

bool CCompositeSelectDlg::ReadStepSize(int step, int line, int& width, int& height) {
  // A negative step or a missing document gives an empty path, which skips the read and goes
  // straight to the message.
  const std::string path = step >= 0 && g_pDoc ? g_pDoc->GetHistoryFileName(step) : std::string();
  if (!path.empty()) {
    try {
      CQvImage reader;
      width = reader.ReadHistoryWidth(path.c_str());
      height = reader.ReadHistoryHeight(path.c_str());
      return true;
    } catch (const FileException&) {
    }
  }
  // A line of no step has no file; its text names what was not found.
  const std::string shown = path.empty() ? GetItemText(IDC_HISTORY_LIST, line) : path;
  // The message's %1 becomes the path, or the line's own text when there is no path.
  ui::host().MessageBox(ReplaceFirst(kFileNotFoundMessage, "%1", shown), ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return false;
}

void CCompositeSelectDlg::SelectRememberedLine() {
  m_bSelecting = true;
  int line = -1;
  if (m_nSelectedStep >= 0) {
    // When several lines have the step, the last matching line is taken.
    for (int i = 0; i < GetCount(IDC_HISTORY_LIST); ++i)
      if (StepOfLine(i) == m_nSelectedStep) line = i;
  }
  SetCurSel(IDC_HISTORY_LIST, line);
  // With no line to select, the list's selection is also cleared, so nothing stays highlighted.
  if (line < 0) {
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_HISTORY_LIST)) list->clearSelection();
  }
  m_bSelecting = false;
}

void CCompositeSelectDlg::OnSelchangeStepList() {
  // Ignored while code sets the selection, and when there is no image to compare sizes with.
  if (m_bSelecting || !g_pDoc || !g_pDoc->m_pImage) return;
  const int line = GetCurSel(IDC_HISTORY_LIST);
  if (line < 0) return;
  const int step = StepOfLine(line);
  int width = 0;
  int height = 0;
  if (!ReadStepSize(step, line, width, height)) {
    SelectRememberedLine();
    return;
  }
  const CQvImage& image = *g_pDoc->m_pImage;
  // A step of another size is refused, for example 800×600 against a 1024×768 image. The list then
  // goes back to the last accepted step.
  if (width != image.width || height != image.height) {
    ui::host().MessageBox(kOtherSizeMessage, ui::MB_OK);
    SelectRememberedLine();
    return;
  }
  m_nSelectedStep = step;
  // Choosing the opening step again disables OK once more.
  EnableDlgItem(ui::IDOK, m_nSelectedStep != m_nCurrentStep);
  LoadPreview();
}

void CCompositeSelectDlg::LoadPreview() {
  // The old preview is freed first, so a failed read leaves no preview.
  CQvImage::FreeLayer(m_preview.basePixels);
  m_preview.width = m_preview.height = 0;
  m_nPreviewStep = -1;
  if (m_nSelectedStep >= 0 && g_pDoc && g_pDoc->m_pImage) {
    try {
      m_preview.LoadHistoryPreview(g_pDoc->GetHistoryFileName(m_nSelectedStep).c_str());
      m_nPreviewStep = m_nSelectedStep;
    } catch (const FileException&) {
      // A step that cannot be read shows no preview.
    }
    // This check also runs after a failed read. Then the size, reset to 0, fails to match, the
    // layer is freed and no step is marked.
    if (m_preview.width != g_pDoc->m_pImage->width || m_preview.height != g_pDoc->m_pImage->height) {
      CQvImage::FreeLayer(m_preview.basePixels);
      m_nPreviewStep = -1;
    }
  }
  if (m_pPreview) m_pPreview->Invalidate(TRUE);
}

void CCompositeSelectDlg::PreviewOwner::OnPaint(CDC& dc, const CRect&) { dlg_.PaintPreview(dc); }

void CCompositeSelectDlg::PaintPreview(CDC& dc) {
  const CRect frame = m_pPreview->GetClientRect();
  // The frame control's black outline first; the picture is drawn over it
  // from the top-left corner.
  const COLORREF black = RGB(0, 0, 0);
  dc.FillSolidRect(frame.left, frame.top, frame.Width(), 1, black);
  dc.FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, black);
  dc.FillSolidRect(frame.left, frame.top, 1, frame.Height(), black);
  dc.FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), black);
  if (!m_preview.basePixels || m_preview.width <= 0 || m_preview.height <= 0) return;
  // The smaller ratio, in single precision; the width's when they agree.
  const float sx = static_cast<float>(frame.Width()) / static_cast<float>(m_preview.width);
  const float sy = static_cast<float>(frame.Height()) / static_cast<float>(m_preview.height);
  m_preview.DrawBase(&dc, sy < sx ? sy : sx);
}

void CCompositeSelectDlg::OnOK() {
  if (m_nSelectedStep < 0 || !g_pDoc || !g_pDoc->m_pImage) return;
  QWidget* ok = GetDlgItem(ui::IDOK);
  if (ok && !ok->isEnabled()) return;
  // The step previewed is the step chosen (nothing else writes the history
  // files while the picker is up); otherwise it is read now.
  auto chosen = std::make_unique<CQvImage>();
  // Taking the preview's layer moves ownership: m_preview drops the pointer and is marked empty,
  // so LoadPreview will not free it.
  if (m_nPreviewStep == m_nSelectedStep && m_preview.basePixels) {
    chosen->width = m_preview.width;
    chosen->height = m_preview.height;
    chosen->basePixels = m_preview.basePixels;
    m_preview.basePixels = nullptr;
    m_nPreviewStep = -1;
  } else {
    const std::string path = g_pDoc->GetHistoryFileName(m_nSelectedStep);
    try {
      chosen->LoadHistoryPreview(path.c_str());
    } catch (const FileException&) {
      ui::host().MessageBox(ReplaceFirst(kFileNotFoundMessage, "%1", path), ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    }
  }
  // The image may have been replaced meanwhile (a capture test run goes on
  // under the picker): the layer must have its size now.
  if (chosen->width != g_pDoc->m_pImage->width || chosen->height != g_pDoc->m_pImage->height) {
    ui::host().MessageBox(kOtherSizeMessage, ui::MB_OK);
    // The preview is loaded again so it reflects the image's current size.
    LoadPreview();
    return;
  }
  // Only a layer of the right size reaches m_chosen; the dialog then ends with IDOK.
  m_chosen = std::move(chosen);
  EndDialog(ui::IDOK);
}
