// Closing the frame ends the program whatever else is open: with the
// capture range panel up (a window of its own that nothing owns) and a
// capture under way, the menu's exit, the window manager's close and a
// termination signal each end the message loop; the capture stops, the
// panel goes, the history folder is removed, and once the process is gone
// its single-instance lock no longer stands in the way of a new start.
// The window manager's close and the panel need a real screen, so each
// path runs in a child of this program under an X server of its own.
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <functional>
#include <unistd.h>

#include "app/SingleInstance.h"
#include "model/document/CSorrelinDoc.h"
#include "res/CaptureResources.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/Waits.h"
#include "tests/support/XvfbChildTest.h"
#include "tools/CCaptureRangeDlg.h"
#include "views/CSorrelinView.h"

namespace {

constexpr const char* kChildFlag = "ZANTHORP_CLOSE_CHILD";
// The runtime folder the child's single-instance lock lives in, chosen by
// the parent so that it can take the lock afterwards.
constexpr const char* kRuntimeVariable = "ZANTHORP_CLOSE_RUNTIME";
// Run's result when the watchdog, not the close, ended the loop.
constexpr int kStillRunning = 3;

}  // namespace

TEST(ProgramClose, EveryPathEndsTheProgramAndFreesTheLock) {
  for (const char* filter : {"CloseChild.MenuExit", "CloseChild.WindowManagerClose", "CloseChild.TerminationSignal"}) {
    SCOPED_TRACE(filter);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment;
    environment.insert(kRuntimeVariable, runtime.path());
    RunChildUnderXvfb(kChildFlag, filter, environment);
    if (IsSkipped()) return;
    // A new start takes the lock the ended child held.
    SingleInstance next;
    EXPECT_TRUE(next.Acquire(runtime.path(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
  }
}

class CloseChild : public ShellTest {
 protected:
  // Starts the program with the capture range panel shown (and, when asked,
  // a capture under way), closes the frame by `close` once the message loop
  // runs, and checks that the loop ended and everything went with it.
  void RunUntilClosed(bool capturing, const std::function<void(CMainFrame*)>& close) {
    qputenv("XDG_RUNTIME_DIR", qgetenv(kRuntimeVariable));
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, testsupport::kWaitMs));
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_RANGE));
    QPointer<CCaptureRangeDlg> panel = g_pMainView->m_pCapturePanel;
    ASSERT_TRUE(panel && QTest::qWaitForWindowExposed(panel, testsupport::kWaitMs));
    if (capturing) {
      g_pMainView->m_nIntervalMs = 600000;  // no tick comes during the test
      g_pMainView->StartCapture();
    }
    const QString historyFolder = QString::fromStdString(g_pDoc->m_strTempFolder);
    ASSERT_TRUE(QFileInfo(historyFolder).isDir());

    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] { close(frame); });
    closer.start(100);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    watchdog.start(testsupport::kWaitMs);

    const int exitCode = app->Run();
    EXPECT_EQ(exitCode, 0) << "the message loop went on after the frame had closed";
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!panel || !panel->isVisible());
    EXPECT_EQ(g_pMainView->m_bCapturing, 0);
    app->ExitInstance(exitCode);
    app.reset();
    EXPECT_FALSE(QFileInfo::exists(historyFolder));
  }

  static bool InChild() { return qgetenv(kChildFlag) == "1"; }
};

TEST_F(CloseChild, MenuExit) {
  if (!InChild()) GTEST_SKIP() << "runs inside the X server that ProgramClose starts";
  // The menu's exit is disabled while a capture runs.
  RunUntilClosed(false, [](CMainFrame*) { EXPECT_TRUE(ui::router().ExecuteIfEnabled(ui::ID_APP_EXIT)); });
}

TEST_F(CloseChild, WindowManagerClose) {
  if (!InChild()) GTEST_SKIP() << "runs inside the X server that ProgramClose starts";
  // The close box and the window manager reach the window the same way.
  RunUntilClosed(true, [](CMainFrame* frame) { frame->windowHandle()->close(); });
}

TEST_F(CloseChild, TerminationSignal) {
  if (!InChild()) GTEST_SKIP() << "runs inside the X server that ProgramClose starts";
  RunUntilClosed(true, [](CMainFrame*) { ::kill(::getpid(), SIGTERM); });
}
