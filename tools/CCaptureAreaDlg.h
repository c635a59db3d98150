// The floating area window: a small topmost window without a caption that
// stays on the screen while composition mode is on, and that the capture
// test's window command shows over the part of the screen to grab. A press
// anywhere in it moves it as its caption would; its sizing border sizes it.
// 試し撮り replaces the document's image by a grab of what lies under the
// window. Enter (the hidden 確定) stores the window's rectangle as the
// capture rectangle and closes it; Escape (the hidden ｷｬﾝｾﾙ) leaves
// composition mode and closes it. Closing it while composition mode is on,
// by any of these, leaves the mode, since nothing else can.
//
// While a long operation runs (the frame disabled, the document busy, a
// modal dialog up or a capture tick at work) the window takes no command:
// its grab replaces, and its closing frees, what that operation may be using.
// The document holds the object in m_pComposeWnd; it outlives its window.
#pragma once

#include "platform/qt/CDialog.h"

class CCaptureAreaDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CCaptureAreaDlg(QWidget* parent = nullptr);
  ~CCaptureAreaDlg() override;

  // Makes the window (hidden) with the parent given to the constructor as
  // its owner; the caller shows it. False when it already exists.
  bool Create();
  // The window's rectangle on the desktop, sizing border included.
  CRect GetWindowRect() const;

  void OnTestShot();

  QWidget* m_pParent;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  // True while the window must not act (see above).
  static bool Blocked();
  void StoreCaptureRect() const;
};
