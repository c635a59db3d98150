// The resize dialog: the new width and height in pixels (coupled by the
// image's aspect ratio while "アスペクト比を保つ" is checked) and the
// interpolation, 0 "ニアレストネイバー法" or 1 "バイリニア法". It processes
// no pixels. The caller sets m_mode (0), m_nWidth and m_nHeight to the
// image's size, runs DoModal and reads m_nWidth, m_nHeight and
// m_nInterpolation after IDOK. OK stays disabled until a size is changed.
#pragma once

#include "effects/dialogs/SizeEntry.h"
#include "platform/qt/CDialog.h"

class CResizeDlg : public CDialog, public SizeEntry {
 public:
  explicit CResizeDlg(QWidget* parent = nullptr);

  int m_mode = 0;            // 0: title "拡大・縮小", OK after any change
  int m_nInterpolation = -1;  // index of list 1214

  void OnAdvice();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void ApplyOkRule() override;
};
