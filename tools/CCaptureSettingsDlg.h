// The capture settings dialog (コマ撮り設定): interval, the three stop
// conditions, the frame-file prefix and the folder of the frame files. The
// settings command fills the members before it runs the dialog and copies
// them back after OK. OK stays disabled until a folder is chosen with 参照;
// each stop condition's box enables its edit; the disk condition's box is
// disabled for good (it only shows the setting).
#pragma once

#include <string>

#include "platform/qt/CDialog.h"

class CCaptureSettingsDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CCaptureSettingsDlg(QWidget* parent = nullptr);

  // 参照: the folder chooser, then the free space and OK follow the folder.
  void OnBrowse();
  void OnFrameLimitClicked();
  void OnTimeLimitClicked();
  void OnDiskLimitClicked();
  // The folder chooser; m_strFolder becomes the chosen folder, if any.
  void BrowseForFolder();
  // The free-space label: the GB (2^30 bytes, rounded down) available on
  // m_strFolder's disk.
  void UpdateFreeSpace();

  int m_bFolderSet = 0;
  int m_nDiskLimitGB = 0;
  int m_nFrameLimit = 0;
  int m_nTimeLimitMin = 0;
  std::string m_strFolder;
  int m_nIntervalMs = 0;
  int m_bDiskLimit = 0;
  int m_bFrameLimit = 0;
  int m_bTimeLimit = 0;
  std::string m_strFileName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  // Enables the edit of a stop condition by its box.
  void FollowCheck(int checkId, int editId);
};
