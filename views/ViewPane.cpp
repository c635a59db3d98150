#include "views/ViewPane.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr COLORREF kGrey = RGB(102, 102, 102);
ViewPane* g_captureView = nullptr;

}  // namespace

ViewPane::ViewPane(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(0, 0);
  m_client = new SurfaceWidget(this, this);
  m_client->SetBackgroundColor(kGrey);
  // The pane takes the focus for its client, so the keys reach the view and
  // the frame sees this pane as the active view.
  m_client->setFocusPolicy(Qt::NoFocus);
  m_hBar = new QScrollBar(Qt::Horizontal, this);
  m_vBar = new QScrollBar(Qt::Vertical, this);
  m_hBar->hide();
  m_vBar->hide();
  m_hBar->setFocusPolicy(Qt::NoFocus);
  m_vBar->setFocusPolicy(Qt::NoFocus);
  connect(m_hBar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
  connect(m_vBar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
}

ViewPane::~ViewPane() {
  if (g_captureView == this) g_captureView = nullptr;
  // The client area outlives nothing of ours: stop it calling back while the
  // derived parts are already gone.
  m_client->SetOwner(nullptr);
}

void ViewPane::OnPrepareDC(CDC* dc) const {
  const CPoint scroll = GetScrollPosition();
  dc->SetViewportOrg(-scroll.x, -scroll.y);
}

void ViewPane::OnPaint(CDC& dc, const CRect&) {
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void ViewPane::SetScrollSizes(CSize total) {
  m_totalSize = CSize(std::max(0, total.cx), std::max(0, total.cy));
  LayoutBars();
}

CPoint ViewPane::GetScrollPosition() const {
  // A bar without room to scroll has range 0, so its value is 0.
  return CPoint(m_hBar->value(), m_vBar->value());
}

void ViewPane::ScrollToPosition(CPoint position) {
  m_hBar->setValue(position.x);
  m_vBar->setValue(position.y);
}

void ViewPane::OnMouseWheel(UINT, int delta, CPoint) {
  QScrollBar* bar = m_vBar->maximum() > 0 ? m_vBar : m_hBar;
  if (bar->maximum() <= 0) return;
  bar->setValue(bar->value() - MulDiv(delta, 3, 120) * bar->singleStep());
}

void ViewPane::SetCapture() {
  if (g_captureView && g_captureView != this) g_captureView->ReleaseCapture();
  g_captureView = this;
  m_client->SetCapture();
}

void ViewPane::ReleaseCapture() {
  if (g_captureView == this) g_captureView = nullptr;
  m_client->ReleaseCapture();
}

ViewPane* ViewPane::GetCapture() { return g_captureView; }

void ViewPane::LayoutBars() {
  if (m_inLayout) return;
  m_inLayout = true;
  const int w = width(), h = height();
  const int thick = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // A bar takes room from the other direction, which may call for the other
  // bar as well.
  bool needH = m_totalSize.cx > w, needV = m_totalSize.cy > h;
  if (needH && !needV) needV = m_totalSize.cy > h - thick;
  if (needV && !needH) needH = m_totalSize.cx > w - thick;
  const int cw = std::max(0, w - (needV ? thick : 0));
  const int ch = std::max(0, h - (needH ? thick : 0));
  m_hBar->setRange(0, needH ? m_totalSize.cx - cw : 0);
  m_hBar->setPageStep(std::max(1, cw));
  // A line is a hundredth of the total size, as the framework's default.
  m_hBar->setSingleStep(std::max(1, m_totalSize.cx / 100));
  m_vBar->setRange(0, needV ? m_totalSize.cy - ch : 0);
  m_vBar->setPageStep(std::max(1, ch));
  m_vBar->setSingleStep(std::max(1, m_totalSize.cy / 100));
  m_hBar->setGeometry(0, ch, cw, needH ? thick : 0);
  m_vBar->setGeometry(cw, 0, needV ? thick : 0, ch);
  m_hBar->setVisible(needH);
  m_vBar->setVisible(needV);
  m_client->setGeometry(0, 0, cw, ch);
  m_inLayout = false;
  update();
}

void ViewPane::OnScrolled() {
  if (m_inLayout) return;
  m_client->Invalidate(TRUE);
}

void ViewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutBars();
}

void ViewPane::paintEvent(QPaintEvent*) {
  // Only the corner between the two bars shows the pane itself; the views
  // repaint their pictures through Invalidate, not through update().
  QPainter painter(this);
  painter.fillRect(rect(), QColor(102, 102, 102));
}
