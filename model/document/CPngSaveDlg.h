// The PNG option of the mask save: interlaced (Adam7) or not, opening
// unticked.
#pragma once

#include "platform/qt/CDialog.h"

extern const res::DialogTemplate kPngSaveTemplate;

class CPngSaveDlg : public CDialog {
 public:
  explicit CPngSaveDlg(QWidget* parent = nullptr);

  int m_bInterlace = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
