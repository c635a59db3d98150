#include "views/ViewPane.h"

#include <QPainter>

ViewPane::ViewPane(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(0, 0);
}

void ViewPane::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(102, 102, 102));
}
