// The width and height entry that the resize and clean-reduce dialogs share:
// edits 1218 (width) and 1219 (height), and check box 1192 that keeps the
// image's aspect ratio.
//
// Every change of an edit's text records the number it starts with (its
// first nine characters read as the C library's atoi does, 0 for none) and,
// while keep-aspect is linked and checked, writes the other edit from it:
// other = typed x other image side / own image side, in 64-bit integers and
// truncated, so no typed value overflows. That write runs the other edit's
// own change handler, which records its value but does not couple back
// (m_bCoupling is set meanwhile). Then the dialog's OK rule runs.
//
// On OK the data exchange reads the height, then the width; text that is
// not a whole number gives "整数を入力してください。", a number outside
// 1 .. 30000 (however large) the range message, and the dialog stays open.
#pragma once

#include "platform/qt/CDialog.h"

class SizeEntry {
 public:
  static constexpr int kMaxSize = 30000;

  int m_nWidth = 0;   // the caller sets the image's width; the new width after OK
  int m_nHeight = 0;  // the caller sets the image's height; the new height after OK
  int m_bCoupling = 0;     // set while a change handler writes the other edit
  int m_nTypedWidth = 0;   // the value last read from the width edit
  int m_nTypedHeight = 0;  // the value last read from the height edit

  void OnChangeWidth();
  void OnChangeHeight();

 protected:
  // Binds the edits' change handlers of the dialog that derives from both.
  explicit SizeEntry(CDialog& dialog);
  virtual ~SizeEntry() = default;

  // Links check box 1192 to the coupling and checks it; until then nothing
  // is coupled.
  void LinkKeepAspect();
  // The exchange of the two sizes, height first.
  void ExchangeSizes(CDataExchange* pDX);
  // Enables or disables OK by the dialog's rule, after every change.
  virtual void ApplyOkRule() = 0;

 private:
  void Changed(int id, int& typed, int otherId, bool widthTyped);

  CDialog& dialog_;
  bool keepAspectLinked_ = false;
};
