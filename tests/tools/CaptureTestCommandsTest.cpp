// The capture test commands: the test loop's frames, stop, pause and 3000
// passes; the frame's closing during a run; the work folder; the area
// window with its one grab.
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "res/CaptureResources.h"
#include "tests/tools/CompositionFixture.h"

namespace {

using namespace res::compose;

}  // namespace

class CaptureTestCommandsTest : public CompositionTest {
 protected:
  void SetUp() override {
    CompositionTest::SetUp();
    view->m_rcCapture = CRect(0, 0, 6, 4);
  }
  // Test frames in the temporary folder.
  int TestFrames() const {
    return static_cast<int>(QDir(QString::fromStdString(doc->m_strScratchFolder))
                                .entryList({"test*.jpg"}, QDir::Files)
                                .size());
  }
  bool TestFrame(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "test%06d.jpg", n);
    return QFileInfo::exists(QString::fromStdString(doc->m_strScratchFolder + "/" + name));
  }
  // Lines at the top of the history bar.
  int Lines() const { return frame->GetHistoryCount(); }
};

// Stopped during pass 25: frames 1 to 25 in the temporary folder, each
// listed at the top, the last topmost. Paused after pass 10, the loop only
// waits for messages (it takes no frame and does not spin) and goes on
// with frame 11 when resumed.
TEST_F(CaptureTestCommandsTest, LoopStopsAndPauses) {
  hooks.onPump = [this] {
    if (Lines() == 25 && !doc->m_bTestStopped) Dispatch(ID_TIMELAPSE_TEST_STOP);
  };
  Dispatch(ID_TIMELAPSE_TEST);
  EXPECT_EQ(TestFrames(), 25);
  EXPECT_TRUE(TestFrame(1) && TestFrame(25));
  EXPECT_EQ(Lines(), 25);
  EXPECT_EQ(frame->GetHistoryItemText(0), "test000025.jpg");
  EXPECT_EQ(frame->GetHistoryItemText(24), "test000001.jpg");
  EXPECT_EQ(doc->m_bTestStopped, 1);
  EXPECT_EQ(doc->m_nTestLoopDepth, 0);
  EXPECT_EQ(screen.grabs, 25);

  frame->ClearHistory();
  long long waitsWhenPaused = 0;
  int grabsWhenPaused = 0;
  hooks.onPump = [&] {
    if (!doc->m_bTestPaused && Lines() == 10 && waitsWhenPaused == 0) {
      Dispatch(ID_TIMELAPSE_TEST_PAUSE);
      waitsWhenPaused = hooks.waitCalls;
      grabsWhenPaused = screen.grabs;
    } else if (doc->m_bTestPaused && hooks.waitCalls - waitsWhenPaused == 3) {
      EXPECT_EQ(screen.grabs, grabsWhenPaused);
      Dispatch(ID_TIMELAPSE_TEST_PAUSE);
    } else if (Lines() == 12) {
      Dispatch(ID_TIMELAPSE_TEST_STOP);
    }
  };
  Dispatch(ID_TIMELAPSE_TEST);
  EXPECT_EQ(hooks.waitCalls - waitsWhenPaused, 3);
  EXPECT_EQ(Lines(), 12);
  EXPECT_EQ(frame->GetHistoryItemText(1), "test000011.jpg");
  EXPECT_EQ(frame->GetHistoryItemText(0), "test000012.jpg");
}

// Nobody stops it: 3000 frames, test003000.jpg topmost; the loop then ends
// stopped.
TEST_F(CaptureTestCommandsTest, UnstoppedRunTakesThreeThousandFrames) {
  view->m_rcCapture = CRect(0, 0, 2, 2);
  Dispatch(ID_TIMELAPSE_TEST);
  EXPECT_EQ(TestFrames(), 3000);
  EXPECT_FALSE(TestFrame(3001));
  EXPECT_EQ(Lines(), 3000);
  EXPECT_EQ(frame->GetHistoryItemText(0), "test003000.jpg");
  EXPECT_EQ(doc->m_bTestStopped, 1);
}

// Closing the main window while a run goes on stops the run after its pass
// and waits for it; the window then closes.
TEST_F(CaptureTestCommandsTest, ClosingTheFrameStopsTheRun) {
  frame->show();
  bool closed = true;
  hooks.onPump = [&] {
    if (Lines() == 5 && doc->m_nTestLoopDepth > 0 && !doc->m_bTestStopped) closed = frame->close();
  };
  Dispatch(ID_TIMELAPSE_TEST);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Lines(), 5);
  EXPECT_TRUE(frame->close());
}

// The work folder: the folder chooser with its title; the capture's start
// stays as it was.
TEST_F(CaptureTestCommandsTest, WorkFolderIsChosenByCommand) {
  doc->m_bCaptureReady = 0;
  answer = [this](ui::ModalRequest& q) {
    EXPECT_EQ(q.kind, ui::ModalKind::Folder);
    EXPECT_EQ(q.title, "コマ画像を保存するフォルダを指定してください。");
    q.path = workDir.path().toStdString() + "/frames";
    return ui::IDOK;
  };
  Dispatch(ID_TIMELAPSE_WORK_FOLDER);
  EXPECT_EQ(doc->m_strWorkFolder, workDir.path().toStdString() + "/frames");
  EXPECT_EQ(doc->m_bCaptureReady, 0);
  answer = nullptr;
  Dispatch(ID_TIMELAPSE_WORK_FOLDER);
  EXPECT_EQ(doc->m_strWorkFolder, workDir.path().toStdString() + "/frames");
}

// The test window: the area window shown and one grab of the capture
// rectangle as the image; a second one replaces the first window. Shown
// while composition mode is on, it ends the mode whose window it replaces.
TEST_F(CaptureTestCommandsTest, TestWindowGrabsTheCaptureRectangleOnce) {
  screen.Fill(CRect(0, 0, 6, 4), RGB(5, 6, 7));
  Dispatch(ID_TIMELAPSE_TEST_WINDOW);
  QPointer<CCaptureAreaDlg> first = doc->m_pComposeWnd;
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first->isVisible());
  ASSERT_EQ(Image().width, 6);
  EXPECT_EQ(Layer(Image(), Image().pixels)[0], 7);
  EXPECT_EQ(screen.grabs, 1);

  delete doc->m_pImage;
  doc->m_pImage = Uniform(kWidth, kHeight, RGB(1, 1, 1));
  Image().BackupPixels();
  Image().SnapshotOver();
  Image().FillMask(128);
  doc->m_bComposeMode = 1;
  Dispatch(ID_TIMELAPSE_TEST_WINDOW);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(doc->m_bComposeMode, 0);
  EXPECT_NE(doc->m_pComposeWnd, nullptr);
  EXPECT_EQ(Image().width, 6);
  EXPECT_EQ(Image().maskPixels, nullptr);
}
