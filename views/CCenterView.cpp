#include "views/CCenterView.h"

CCenterView* g_pCenterView = nullptr;

CCenterView::CCenterView(QWidget* parent) : ViewPane(parent) {
  g_pCenterView = this;
}

CCenterView::~CCenterView() {
  if (g_pCenterView == this) g_pCenterView = nullptr;
}

void CCenterView::OnInitialUpdate() {
  m_fScale = 1.0f;
}
