// The capture range panel: a small modeless window, movable and resizable,
// that the user lays over the part of the screen to capture. 試し撮り asks
// the main view for a test shot of what lies under it, 範囲設定 makes its
// window rectangle the capture rectangle. It talks to the view only through
// the WM_CAPTURE_* messages. A press anywhere in it moves it as its caption
// would; Enter does nothing; Escape and the close box hide it.
#pragma once

#include "platform/qt/CDialog.h"

class CSorrelinView;

class CCaptureRangeDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CCaptureRangeDlg(CSorrelinView* view);

  // Makes the window (shown at once, at the desktop's top-left corner).
  bool Create();
  // The window's rectangle on the desktop, frame included.
  CRect GetWindowRect() const;

  void OnTestShot();
  void OnSetRange();

  CSorrelinView* m_pView;

 protected:
  void OnOK() override {}
  void OnCancel() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
