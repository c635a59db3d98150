// The clean-reduce dialog: the new width and height, each below the image's
// (coupled by the aspect ratio while "アスペクト比を保つ" is checked), and
// the colour the reduction leaves out of its averages, white at first. The
// box at the top left shows the image at 1:1 from the region origin; the
// thumbnail beside it, with the red frame around that part, moves it by a
// press, drag and release. With "指定色を無視する" checked, a press on the
// image in the 1:1 box and a release inside the box pick the colour of the
// pixel under the release. It processes no pixels and stores nothing. The
// caller sets m_nWidth and m_nHeight to the image's size, runs DoModal and
// reads m_nWidth, m_nHeight and m_crIgnore after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "effects/dialogs/SizeEntry.h"

class CCleanReduceDlg : public CEffectPreviewDlg, public SizeEntry {
 public:
  explicit CCleanReduceDlg(QWidget* parent = nullptr);

  COLORREF m_crIgnore = 0xFFFFFF;  // 0x00BBGGRR, shown in swatch 1221
  int m_bThumbPressed = 0;         // the last press fell in the thumbnail (mouse captured)
  int m_bRegionPressed = 0;        // the last press fell on the image in the 1:1 box

  void OnAdvice();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void ApplyOkRule() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
};
