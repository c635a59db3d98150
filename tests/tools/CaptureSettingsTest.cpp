// The capture settings dialog through the settings command, answered by a
// test responder, and the enable rules of the five capture commands.
#include "platform/qt/CDialog.h"
#include "platform/ui/Modal.h"
#include "res/CaptureResources.h"
#include "tests/tools/CaptureFixture.h"
#include "tools/CCaptureRangeDlg.h"

namespace {

// Runs the settings command; `dialog` sees the open dialog on each attempt
// and answers it; the folder chooser answers `folder` (cancel when empty).
void RunSettings(const std::function<int(ui::DialogControls&, int attempt)>& dialog, const std::string& folder = "") {
  // While `answer` lives it answers every modal request the settings command raises: the folder
  // chooser is checked for its title and gets `folder` or a cancel, the settings dialog goes to
  // `dialog`, and anything else is cancelled.
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Folder) {
      EXPECT_EQ(q.title, res::kFrameFolderTitle);
      // An empty `folder` stands for the user cancelling the chooser, so the request's path is
      // left untouched.
      if (folder.empty()) return ui::IDCANCEL;
      q.path = folder;
      return ui::IDOK;
    }
    if (q.kind == ui::ModalKind::Dialog && q.templateId == static_cast<int>(res::IDD_CAPTURE_SETTINGS))
      return dialog(*q.dialog, q.attempt);
    return ui::IDCANCEL;
  });
  // The test fails here if the command is disabled in the fixture's current state; the responder
  // is removed when `answer` goes out of scope.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_SETTINGS));
}

// This reaches the real widget through a cast from the controls interface, so it holds only while
// the dialog behind `d` is a CDialog.
bool IsEnabled(ui::DialogControls& d, int id) { return static_cast<CDialog&>(d).GetDlgItem(id)->isEnabled(); }

}  // namespace

TEST_F(CaptureTest, SettingsOpenWithTheViewsValuesAndNeedAFolder) {
  // With no work folder OK is disabled, so the IDOK on attempt 0 is refused and the dialog opens
  // again as attempt 1. The cancel there ends it: two attempts, the capture not ready and no
  // message.
  doc->m_strWorkFolder.clear();
  int attempts = 0;
  RunSettings([&](ui::DialogControls& d, int attempt) {
    attempts = attempt + 1;
    if (attempt == 0) {
      EXPECT_EQ(d.GetDlgItemText(res::IDC_INTERVAL), "1000");
      EXPECT_EQ(d.GetDlgItemText(res::IDC_FRAME_LIMIT), "1000");
      EXPECT_EQ(d.GetDlgItemText(res::IDC_TIME_LIMIT), "10");
      EXPECT_EQ(d.GetDlgItemText(res::IDC_DISK_LIMIT), "1");
      EXPECT_EQ(d.GetDlgItemText(res::IDC_FILE_PREFIX), "pic_");
      EXPECT_EQ(d.GetDlgItemText(res::IDC_FRAME_FOLDER), "");
      for (int id : {res::IDC_FRAME_LIMIT_CHECK, res::IDC_TIME_LIMIT_CHECK, res::IDC_DISK_LIMIT_CHECK})
        EXPECT_EQ(d.IsDlgButtonChecked(id), 1) << id;
      EXPECT_FALSE(IsEnabled(d, res::IDC_DISK_LIMIT_CHECK));
      EXPECT_FALSE(IsEnabled(d, ui::IDOK));
      return ui::IDOK;  // refused: no folder yet
    }
    return ui::IDCANCEL;
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(doc->m_bCaptureReady, 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CaptureTest, SettingsCopyEveryValueBackAfterOk) {
  // The free-space label shows whole GB cut down, so 1.9 GiB available reads "1GB".
  diskAvailable = kGiB * 19 / 10;  // 1.9 GB
  RunSettings(
      [&](ui::DialogControls& d, int) {
        // Browse opens the folder chooser, answered with "/frames". The dialog then asks the
        // fixture's disk query about that path, which records it in `queriedPath`.
        d.ClickDlgButton(res::IDC_BROWSE_FOLDER);
        EXPECT_EQ(d.GetDlgItemText(res::IDC_FRAME_FOLDER), "/frames");
        EXPECT_EQ(queriedPath, "/frames");
        EXPECT_EQ(d.GetDlgItemText(res::IDC_FREE_SPACE), std::string(res::kFreeSpaceLabel) + "1GB");
        EXPECT_TRUE(IsEnabled(d, ui::IDOK));
        d.SetDlgItemText(res::IDC_INTERVAL, "250");
        d.SetDlgItemText(res::IDC_TIME_LIMIT, "180");
        d.SetDlgItemText(res::IDC_FILE_PREFIX, "cap_");
        d.ClickDlgButton(res::IDC_FRAME_LIMIT_CHECK);  // off: its edit is disabled at once
        EXPECT_FALSE(IsEnabled(d, res::IDC_FRAME_LIMIT));
        // With its check off the frame limit is still checked and copied back; 20000 is the top of
        // its range.
        d.SetDlgItemText(res::IDC_FRAME_LIMIT, "20000");  // still taken and checked
        return ui::IDOK;
      },
      "/frames");
  EXPECT_EQ(doc->m_bCaptureReady, 1);
  EXPECT_EQ(doc->m_strWorkFolder, "/frames");
  EXPECT_EQ(view->m_nIntervalMs, 250);
  EXPECT_EQ(view->m_nTimeLimitMin, 180);
  EXPECT_EQ(view->m_strFilePrefix, "cap_");
  EXPECT_EQ(view->m_bFrameLimit, 0);
  EXPECT_EQ(view->m_nFrameLimit, 20000);
  EXPECT_EQ(view->m_bTimeLimit, 1);
  EXPECT_EQ(view->m_bDiskLimit, 1);
  EXPECT_TRUE(host.messages.empty());

  // Cancel keeps everything, also a folder chosen meanwhile.
  RunSettings(
      [&](ui::DialogControls& d, int) {
        d.ClickDlgButton(res::IDC_BROWSE_FOLDER);
        d.SetDlgItemText(res::IDC_INTERVAL, "300");
        return ui::IDCANCEL;
      },
      "/elsewhere");
  EXPECT_EQ(doc->m_strWorkFolder, "/frames");
  EXPECT_EQ(view->m_nIntervalMs, 250);
}

TEST_F(CaptureTest, SettingsRefuseValuesOutOfRangeAndStayOpen) {
  doc->m_bCaptureReady = 1;
  // The byte counts in these comments give the prefix limit: two per full-width kana and one per
  // half-width. 11 full-width kana (22) fail and 20 half-width kana (20) pass.
  const std::string kana11 = "アイウエオカキクケコサ";         // 22 bytes
  const std::string halfKana20 = "ｱｲｳｴｵｶｷｸｹｺｱｲｳｴｵｶｷｸｹｺ";  // 20 bytes
  const struct {
    int id;
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {res::IDC_INTERVAL, "50", RangeIntMessage(100, 600000)},
      {res::IDC_INTERVAL, "600001", RangeIntMessage(100, 600000)},
      {res::IDC_DISK_LIMIT, "abc", kParseIntMessage},
      {res::IDC_DISK_LIMIT, "101", RangeIntMessage(1, 100)},
      {res::IDC_FRAME_LIMIT, "0", RangeIntMessage(1, 20000)},
      {res::IDC_TIME_LIMIT, "181", RangeIntMessage(1, 180)},
      {res::IDC_FILE_PREFIX, kana11, "20 文字以内で入力してください。"},
      {res::IDC_FILE_PREFIX, halfKana20, ""},
      {res::IDC_INTERVAL, "100", ""},
  };
  // Each case runs the command afresh with the messages cleared. A refused value shows one message
  // and reopens the dialog; an accepted one closes on the first OK.
  for (const auto& c : cases) {
    host.messages.clear();
    int attempts = 0;
    RunSettings([&](ui::DialogControls& d, int attempt) {
      attempts = attempt + 1;
      // A reopened dialog is always cancelled, so a refused value ends the run after two attempts.
      if (attempt > 0) return ui::IDCANCEL;
      d.SetDlgItemText(c.id, c.text);
      return ui::IDOK;
    });
    if (c.message.empty()) {
      EXPECT_EQ(attempts, 1) << c.text;
      EXPECT_TRUE(host.messages.empty()) << c.text;
    } else {
      EXPECT_EQ(attempts, 2) << c.text;
      ASSERT_EQ(host.messages.size(), 1u) << c.text;
      EXPECT_EQ(host.messages[0].text, c.message);
    }
  }
  // Only accepted cases change the view, so the last accepted prefix and interval remain.
  EXPECT_EQ(view->m_strFilePrefix, halfKana20);
  EXPECT_EQ(view->m_nIntervalMs, 100);
}

TEST_F(CaptureTest, CaptureCommandsFollowTheCaptureState) {
  struct State {
    int ready, rangeSet, rangeMode, capturing, running, busy;
  };
  // start, stop, pause, range, settings; and pause's check mark.
  const struct {
    State s;
    bool start, stop, pause, range, settings;
    int pauseChecked;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, false, false, false, true, true, 1},
      {{1, 0, 0, 0, 0, 0}, false, false, false, true, true, 1},
      {{0, 1, 0, 0, 0, 0}, false, false, false, true, true, 1},
      {{1, 1, 0, 0, 0, 0}, true, false, false, true, true, 1},
      {{1, 1, 1, 0, 0, 0}, false, false, false, false, true, 1},
      {{1, 1, 0, 1, 1, 0}, false, true, true, false, false, 0},
      {{1, 1, 0, 1, 0, 0}, false, true, true, false, false, 1},
      {{1, 1, 0, 0, 0, 1}, false, false, false, false, false, 1},
      {{1, 1, 0, 1, 1, 1}, false, false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    doc->m_bCaptureReady = c.s.ready;
    view->m_bRangeSet = c.s.rangeSet;
    view->m_bRangeMode = c.s.rangeMode;
    view->m_bCapturing = c.s.capturing;
    view->m_bCaptureRunning = c.s.running;
    doc->m_bBusy = c.s.busy;
    // The row index comes from pointer arithmetic into `cases`, so a failing expectation names its
    // row.
    const int row = static_cast<int>(&c - cases);
    EXPECT_EQ(Enabled(res::ID_TIMELAPSE_START), c.start) << row;
    EXPECT_EQ(Enabled(res::ID_TIMELAPSE_STOP), c.stop) << row;
    EXPECT_EQ(Enabled(res::ID_TIMELAPSE_PAUSE), c.pause) << row;
    EXPECT_EQ(Enabled(res::ID_TIMELAPSE_RANGE), c.range) << row;
    EXPECT_EQ(Enabled(res::ID_TIMELAPSE_SETTINGS), c.settings) << row;
    EXPECT_EQ(ui::router().Update(res::ID_TIMELAPSE_PAUSE).checked, c.pauseChecked) << row;
  }
  // A busy document makes the commands themselves do nothing as well.
  view->m_bCapturing = view->m_bCaptureRunning = view->m_bRangeMode = 0;
  doc->m_bBusy = 1;
  doc->OnTimeLapseStart();
  doc->OnTimeLapseRange();
  EXPECT_FALSE(view->m_bCapturing);
  // Without the busy flag the range handler would create the panel; here it must stay uncreated.
  EXPECT_FALSE(view->m_pCapturePanel->IsCreated());
}
