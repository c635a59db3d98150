/*
 * Edits the capture settings held in public members. DoDataExchange moves them between the
 * controls and the members, with range checks on the way back. Each stop-condition box enables its
 * own edit. 参照 runs the folder chooser, then refreshes the folder text, the free-space label and
 * OK together. m_bFolderSet, set by the caller or by OnBrowse, decides whether OK can be pressed.
 */
#include "tools/CCaptureSettingsDlg.h"

#include <QLineEdit>

#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Choosers.h"
#include "res/CaptureResources.h"

namespace {

// The longest prefix allowed. The edit's typing limit and the exchange's check both use it, so
// they agree.
constexpr int kPrefixBytes = 20;

}  // namespace

CCaptureSettingsDlg::CCaptureSettingsDlg(QWidget* parent) : CDialog(res::kCaptureSettingsTemplate, parent) {
  OnClicked(res::IDC_BROWSE_FOLDER, [this] { OnBrowse(); });
  OnClicked(res::IDC_FRAME_LIMIT_CHECK, [this] { OnFrameLimitClicked(); });
  OnClicked(res::IDC_TIME_LIMIT_CHECK, [this] { OnTimeLimitClicked(); });
  OnClicked(res::IDC_DISK_LIMIT_CHECK, [this] { OnDiskLimitClicked(); });
}

void CCaptureSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, res::IDC_DISK_LIMIT, m_nDiskLimitGB);
  // Each check follows its exchange, with these ranges: disk 1 to 100 GB, frames 1 to 20000,
  // minutes 1 to 180, interval 100 to 600000 ms. A value outside them, such as 0 GB, is caught at
  // that field. The folder has no check.
  DDV_MinMaxInt(pDX, m_nDiskLimitGB, 1, 100);
  DDX_Text(pDX, res::IDC_FRAME_LIMIT, m_nFrameLimit);
  DDV_MinMaxInt(pDX, m_nFrameLimit, 1, 20000);
  DDX_Text(pDX, res::IDC_TIME_LIMIT, m_nTimeLimitMin);
  DDV_MinMaxInt(pDX, m_nTimeLimitMin, 1, 180);
  DDX_Text(pDX, res::IDC_FRAME_FOLDER, m_strFolder);
  DDX_Text(pDX, res::IDC_INTERVAL, m_nIntervalMs);
  DDV_MinMaxInt(pDX, m_nIntervalMs, 100, 600000);
  DDX_Check(pDX, res::IDC_DISK_LIMIT_CHECK, m_bDiskLimit);
  DDX_Check(pDX, res::IDC_FRAME_LIMIT_CHECK, m_bFrameLimit);
  DDX_Check(pDX, res::IDC_TIME_LIMIT_CHECK, m_bTimeLimit);
  DDX_Text(pDX, res::IDC_FILE_PREFIX, m_strFileName);
  DDV_MaxChars(pDX, m_strFileName, kPrefixBytes);
}

BOOL CCaptureSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Typing stops at kPrefixBytes characters, so the DDV_MaxChars check at OK should not trip for
  // typed text.
  if (auto* prefix = GetDlgItemAs<QLineEdit>(res::IDC_FILE_PREFIX)) prefix->setMaxLength(kPrefixBytes);
  UpdateFreeSpace();
  FollowCheck(res::IDC_FRAME_LIMIT_CHECK, res::IDC_FRAME_LIMIT);
  FollowCheck(res::IDC_TIME_LIMIT_CHECK, res::IDC_TIME_LIMIT);
  FollowCheck(res::IDC_DISK_LIMIT_CHECK, res::IDC_DISK_LIMIT);
  // OK starts enabled only when the caller has already marked a folder as set.
  EnableDlgItem(ui::IDOK, m_bFolderSet != 0);
  return TRUE;
}

void CCaptureSettingsDlg::OnOK() {
  // Only a chosen folder lets the settings be accepted.
  if (QWidget* ok = GetDlgItem(ui::IDOK); ok && !ok->isEnabled()) return;
  CDialog::OnOK();
}

void CCaptureSettingsDlg::FollowCheck(int checkId, int editId) {
  EnableDlgItem(editId, IsDlgButtonChecked(checkId) != 0);
}

void CCaptureSettingsDlg::OnFrameLimitClicked() { FollowCheck(res::IDC_FRAME_LIMIT_CHECK, res::IDC_FRAME_LIMIT); }
void CCaptureSettingsDlg::OnTimeLimitClicked() { FollowCheck(res::IDC_TIME_LIMIT_CHECK, res::IDC_TIME_LIMIT); }
void CCaptureSettingsDlg::OnDiskLimitClicked() { FollowCheck(res::IDC_DISK_LIMIT_CHECK, res::IDC_DISK_LIMIT); }

void CCaptureSettingsDlg::OnBrowse() {
  BrowseForFolder();
  SetDlgItemText(res::IDC_FRAME_FOLDER, m_strFolder);
  UpdateFreeSpace();
  // Whether a folder is set follows the edit's text as it stands after the chooser. A cancelled
  // chooser leaves the old folder, and so the old answer.
  m_bFolderSet = !GetDlgItemText(res::IDC_FRAME_FOLDER).empty();
  EnableDlgItem(ui::IDOK, m_bFolderSet != 0);
}

void CCaptureSettingsDlg::BrowseForFolder() {
  ui::ModalRequest request;
  request.title = res::kFrameFolderTitle;
  request.path = m_strFolder;
  // The chooser opens at the current folder. On cancel m_strFolder keeps its old value.
  if (ui::ChooseFolder(request) == ui::IDOK) m_strFolder = request.path;
}

void CCaptureSettingsDlg::UpdateFreeSpace() {
  // A disk that cannot be asked shows 0.
  const long long bytes = CSorrelinDoc::GetDiskSpace(m_strFolder, 1);
  // Integer division rounds down, so 5,000,000,000 bytes shows 4GB. Zero or a negative count shows
  // 0.
  const long long gb = bytes > 0 ? bytes / 1073741824LL : 0;
  SetDlgItemText(res::IDC_FREE_SPACE, std::string(res::kFreeSpaceLabel) + std::to_string(gb) + "GB");
}
