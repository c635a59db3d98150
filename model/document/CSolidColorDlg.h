// The solid-colour dialog the fill and new-solid-image commands use: a
// colour swatch, the カラー設定 button that opens the colour chooser, and the
// Width and Length boxes (1 to 30000 pixels), which the template creates
// hidden and which are enabled only when the document's m_bSolidSizeEnabled
// is set. The chosen colour is kept in "color"/"NewSolid".
#pragma once

#include "platform/qt/CDialog.h"

class CSorrelinDoc;
class QWidget;

class CSolidColorDlg : public CDialog {
 public:
  explicit CSolidColorDlg(CSorrelinDoc* doc, QWidget* parent = nullptr);

  int m_nWidth = 100;
  int m_nHeight = 100;
  COLORREF m_crColor = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  QWidget* CreateControl(const res::Control& control) override;

 private:
  void OnColorButton();
  void PaintSwatch();

  CSorrelinDoc* m_pDoc;
  QWidget* m_pSwatch = nullptr;
};
