// The insertion-sensitivity dialog: a slider from 1 to 50 pixels with its
// value shown beside it as "<n>ピクセル". The profile value
// "c_limit_distance"/"c_limit_distance" follows the slider while the dialog
// is open (also when it is then cancelled); the caller takes
// m_nSensitivity after OK. Other commands reuse it as a one-value dialog.
#pragma once

#include "platform/qt/CDialog.h"

class CPointSensitivityDlg : public CDialog {
 public:
  explicit CPointSensitivityDlg(QWidget* parent = nullptr);

  // The slider's range, which also bounds the sensitivity read from the
  // profile: the views try one hit band per pixel up to it on every press.
  static constexpr int kMinSensitivity = 1;
  static constexpr int kMaxSensitivity = 50;
  // "c_limit_distance"/"c_limit_distance" (default 10) held inside that range.
  static int StoredSensitivity();

  int m_mode = 0;  // set by commands that reuse the dialog; not read here
  int m_nSensitivity = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // Shows the slider's position in the value box and writes it to the profile.
  void SliderDrawn();

  // The slider is first drawn once the dialog has set it up; positions the
  // data exchange passes through before that are not shown or stored.
  bool m_bReady = false;
};
