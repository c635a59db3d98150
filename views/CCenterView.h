// The piece view: shows the cut-out piece (the cut image's over layer).
#pragma once

#include "views/ViewPane.h"

class CCenterView : public ViewPane {
 public:
  explicit CCenterView(QWidget* parent = nullptr);
  ~CCenterView() override;

  void OnInitialUpdate() override;

  float m_fScale = 1.0f;  // image pixel x m_fScale = client pixel
  bool m_bFit = false;    // fitted to the window; false = 1:1 with scroll bars
};

extern CCenterView* g_pCenterView;
