#include "effects/dialogs/CSprayMoveDlg.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstring>

#include "effects/previews/SprayMovePreview.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Host.h"
#include "res/effects/SprayMoveTemplate.h"

using namespace res::effects;

namespace {

constexpr int kCentreDirection = 5;

// Writes text with its top-left at (x, y) of the surface, black on white as
// a plain device context writes it, in the dialog's font. The surface's
// rows are stored bottom-up, so the painter draws through a vertical flip.
void WriteText(Surface& surface, int x, int y, const char* text, const QFont& font) {
  if (surface.IsEmpty()) return;
  QImage rows(surface.Bits(), surface.Width(), surface.Height(), surface.Stride(), QImage::Format_BGR888);
  QPainter painter(&rows);
  painter.translate(0, surface.Height());
  painter.scale(1, -1);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackground(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  const QString s = QString::fromUtf8(text);
  painter.drawText(QRect(x, y, painter.fontMetrics().horizontalAdvance(s) + 1, painter.fontMetrics().height()),
                   Qt::AlignLeft | Qt::AlignTop, s);
}

}  // namespace

CSprayMoveDlg::CSprayMoveDlg(QWidget* parent) : CEffectPreviewDlg(kSprayMoveTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nRadius});
  SetMousePolicy(MousePolicy::Own);
  OnChanged(IDC_SPRAY_MOVE_DIRECTION, [this] {
    m_nDirection = GetCurSel(IDC_SPRAY_MOVE_DIRECTION);
    InvalidatePreview();
  });
}

BOOL CSprayMoveDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  m_ptCenter = CPoint(0, 0);
  SetTrackbarRange(IDC_SLIDER1, 2, 300);
  SetTrackbarPos(IDC_SLIDER1, 10);
  ResetContent(IDC_SPRAY_MOVE_DIRECTION);
  for (const char* entry : kSprayMoveDirections) AddString(IDC_SPRAY_MOVE_DIRECTION, entry);
  SetCurSel(IDC_SPRAY_MOVE_DIRECTION, 0);
  m_nDirection = 0;
  LayOut();
  sourceCache_.clear();
  return TRUE;
}

// The dialog covers the screen but for a margin; the buttons, the slider and
// the list sit in one row 70 pixels above its lower edge, counted from its
// right edge; the view keeps its place and takes the rest, shrunk to the
// picture's proportions (never enlarged). On a desktop too narrow for that
// row the dialog is made wide enough to hold it.
void CSprayMoveDlg::LayOut() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const int sw = desktop.width(), sh = desktop.height();
  QWidget* list = GetDlgItem(IDC_SPRAY_MOVE_DIRECTION);
  if (list) list->resize(list->width(), list->sizeHint().height());
  const int listWidth = GetControlRect(IDC_SPRAY_MOVE_DIRECTION).Width();
  const int d = std::max(sw - 150, 660 + listWidth), y = sh - 130;
  move(std::max(0, std::min(75, sw - d)), 30);
  setFixedSize(d, sh - 60);
  const auto place = [this, y](int id, int x) {
    if (QWidget* w = GetDlgItem(id)) w->move(x, y);
  };
  place(ui::IDOK, d - 220);
  place(ui::IDCANCEL, d - 120);
  place(IDC_SPRAY_MOVE_RADIUS_LABEL, d - 580);
  place(IDC_SLIDER1, d - 550);
  place(IDC_VALUE1, GetControlRect(IDC_SLIDER1).right + 15);
  place(IDC_SPRAY_MOVE_DIRECTION, d - 610 - listWidth);
  place(IDC_SPRAY_MOVE_DIRECTION_LABEL, d - 650 - listWidth);

  QWidget* view = GetDlgItem(IDC_THUMBNAIL);
  const CQvImage* image = Image();
  if (!view) return;
  view->resize(width() - 36, height() - 100);
  if (!image || image->width <= 0 || image->height <= 0) return;
  const float s = ViewScale(view->width(), view->height());
  if (s < 1)
    view->resize(static_cast<int>(image->width * s), static_cast<int>(image->height * s));
  else
    view->resize(image->width, image->height);
}

float CSprayMoveDlg::ViewScale(int cw, int ch) const {
  const CQvImage* image = Image();
  if (!image || image->width <= 0 || image->height <= 0) return 0.0f;
  return preview::ThumbnailScale(cw, ch, image->width, image->height);
}

void CSprayMoveDlg::OnPaint() {
  CQvImage* image = Image();
  Surface* view = PictureSurfaceToDraw(IDC_THUMBNAIL);
  if (!image || image->width <= 0 || image->height <= 0 || !view) return;
  const int cw = view->Width(), ch = view->Height();
  const float s = ViewScale(cw, ch);
  {
    CDC dc(view);
    image->Draw(&dc, s);
  }
  if (m_nDirection == kCentreDirection) WriteText(*view, 2, ch - 20, kSprayMoveCentreHint, font());
  if (!HasCapture()) {
    // The preview's source: the picture on black at the view's size (read
    // only the first time, then kept).
    Surface memory;
    if (sourceCache_.empty()) {
      memory.Resize(cw, ch);
      CDC dc(&memory);
      image->Draw(&dc, s);
    }
    ui::host().BeginWaitCursor();
    const int r = GetTrackbarPos(IDC_SLIDER1);
    PreviewSprayMove(CPoint(static_cast<int>(m_ptCenter.x * s), static_cast<int>(s * m_ptCenter.y)), memory, *view,
                     static_cast<int>(s * r));
    if (m_nDirection == kCentreDirection) WriteText(*view, 2, ch - 20, kSprayMoveCentreHint, font());
    ui::host().EndWaitCursor();
  }
  ShowPicture(IDC_THUMBNAIL);
}

// The spray move on the view's pixels, rows counted up from the view's
// bottom row as the effect counts the picture's; a radius scaled below one
// pixel moves nothing.
void CSprayMoveDlg::PreviewSprayMove(CPoint centre, const Surface& source, Surface& view, int radius) {
  const int w = view.Width(), h = view.Height();
  if (sourceCache_.empty()) {
    sourceCache_.resize(static_cast<size_t>(w) * h * 3);
    for (int i = 0; i < h; ++i)
      std::memcpy(sourceCache_.data() + static_cast<size_t>(i) * w * 3, source.Bits() + static_cast<size_t>(i) * source.Stride(),
                  static_cast<size_t>(w) * 3);
  }
  preview::Region bottomUp(w, h);
  bottomUp.bgr = sourceCache_;
  const preview::Region out = preview::SprayMove(bottomUp, m_nDirection, radius < 1 ? 1 : radius, centre.x, centre.y);
  // Output row i (from the bottom) is the view's row h - 1 - i, which the
  // bottom-up surface stores i-th.
  for (int i = 0; i < h; ++i)
    std::memcpy(view.Bits() + static_cast<size_t>(i) * view.Stride(), out.Row(i), static_cast<size_t>(w) * 3);
}

// Only direction 5 picks a centre: a press in the view captures the mouse,
// moves repaint the plain picture, the release sets the centre (anywhere,
// even outside the picture) and repaints the preview around it.
void CSprayMoveDlg::OnLButtonDown(UINT, CPoint point) {
  if (m_nDirection != kCentreDirection) return;
  if (GetControlRect(IDC_THUMBNAIL).PtInRect(point)) SetCapture();
}

void CSprayMoveDlg::OnMouseMove(UINT, CPoint) {
  if (m_nDirection != kCentreDirection || !HasCapture()) return;
  InvalidatePreview();
}

void CSprayMoveDlg::OnLButtonUp(UINT, CPoint point) {
  if (m_nDirection != kCentreDirection || !HasCapture()) return;
  ReleaseCapture();
  const CQvImage* image = Image();
  const CRect view = GetControlRect(IDC_THUMBNAIL);
  const float s = ViewScale(view.Width(), view.Height());
  if (image && s > 0)
    m_ptCenter = CPoint(static_cast<int>((point.x - view.left) / s), image->height - static_cast<int>((point.y - view.top) / s));
  InvalidatePreview();
}
