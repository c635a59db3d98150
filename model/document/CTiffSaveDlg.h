// The TIFF option of the image and mask saves: "非圧縮" (0) or
// "PACKBITS圧縮" (1); the dialog opens with neither chosen (-1).
#pragma once

#include "platform/qt/CDialog.h"

extern const res::DialogTemplate kTiffSaveTemplate;

class CTiffSaveDlg : public CDialog {
 public:
  explicit CTiffSaveDlg(QWidget* parent = nullptr);

  int m_nCompression = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
