#include "views/CDKPView.h"

CDKPView* g_pDKPView = nullptr;

CDKPView::CDKPView(QWidget* parent) : ViewPane(parent) {
  g_pDKPView = this;
}

CDKPView::~CDKPView() {
  if (g_pDKPView == this) g_pDKPView = nullptr;
}

void CDKPView::OnInitialUpdate() {
  m_fScale = 1.0f;
}
