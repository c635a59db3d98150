// The About box: the application icon, the program's name and version, and
// an OK button.
#pragma once

#include "platform/qt/CDialog.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
