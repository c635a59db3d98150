// A termination signal ends the program from any state within seconds: an
// effect dialog opened after the frame was disabled, a message box or a file
// chooser closes as cancelled, an open under way stops as its 中止 button
// stops it, an effect that has no stop button runs to its end; then the
// frame closes as usual, the message loop ends with 0 and the history folder
// goes. Each case runs in a child of this program that the parent signals
// from outside once the window is up, as a logout or `kill` would.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "app/CSorrelinApp.h"
#include "app/TerminationSignals.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/qt/QtChoosers.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Commands.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/Waits.h"

namespace {

constexpr const char* kChildFlag = "ZANTHORP_SIGNAL_CHILD";
constexpr const char* kStateVariable = "ZANTHORP_SIGNAL_STATE";
constexpr const char* kSignalVariable = "ZANTHORP_SIGNAL_NUMBER";  // for a run that signals itself
constexpr const char* kReadyLine = "window-up";
// Run's result when the watchdog, not the signal, ended the loop.
constexpr int kStillRunning = 3;
// The two-colour ordered print: its dialog opens after the frame has been
// disabled.
constexpr UINT kPrintTwoOrdered = 33059;
// The monochrome ordered print: no dialog, no stop button.
constexpr UINT kPrintMonoOrdered = 32924;

struct SignalCase {
  const char* state;
  int signal;
};

}  // namespace

TEST(TerminationSignal, EndsTheProgramFromAnyDialog) {
  const SignalCase cases[] = {
      {"effect-dialog", SIGTERM}, {"effect-dialog", SIGINT}, {"effect-dialog", SIGHUP},
      {"message-box", SIGTERM},   {"file-chooser", SIGINT},  {"message-box", SIGHUP},
      // The child signals itself once the run is under way.
      {"open-under-way", SIGTERM}, {"effect-under-way", SIGINT},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::string(c.state) + ", signal " + std::to_string(c.signal));
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", tmp.path());
    env.insert(kChildFlag, "1");
    env.insert(kStateVariable, c.state);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    env.insert(kSignalVariable, QString::number(c.signal));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SignalChild.RunsUntilSignalled"});
    ASSERT_TRUE(child.waitForStarted(testsupport::kWaitMs));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(kReadyLine) && clock.elapsed() < 30000 && child.state() == QProcess::Running) {
      child.waitForReadyRead(100);
      out += child.readAll();
    }
    ASSERT_TRUE(out.contains(kReadyLine)) << out.toStdString();
    const bool underWay = std::string(c.state).ends_with("under-way");
    if (!underWay) ::kill(static_cast<pid_t>(child.processId()), c.signal);
    const bool ended = child.waitForFinished(testsupport::kWaitMs);
    if (!ended) {
      child.kill();
      child.waitForFinished(testsupport::kWaitMs);
    }
    out += child.readAll();
    ASSERT_TRUE(ended) << "still running " << testsupport::kWaitMs / 1000 << " s after the signal\n" << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).entryList({"Zanthorp-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
  }
}

// The handler may interrupt code that is about to read errno, so errno comes
// out of it as it went in, even once requests have filled the pipe and its
// write fails. Tried in a child: the handlers stay for good.
TEST(TerminationSignal, TheHandlerKeepsErrno) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    termination::Install();
    for (int n = 0; n < 100000; ++n) {
      errno = EDOM;
      ::raise(SIGTERM);
      if (errno != EDOM) ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

class SignalChild : public ShellTest {};

TEST_F(SignalChild, RunsUntilSignalled) {
  if (qgetenv(kChildFlag) != "1") GTEST_SKIP() << "runs as the child of TerminationSignal";
  const QByteArray state = qgetenv(kStateVariable);
  // The program's own host and choosers, so the frame is really disabled
  // and the boxes and choosers are really shown.
  qtui::QtHost qtHost;
  qtui::QtChoosers choosers;
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(g_pDoc, nullptr);
  const QString historyFolder = QString::fromStdString(g_pDoc->m_strTempFolder);
  ASSERT_TRUE(QFileInfo(historyFolder).isDir());
  auto* picture = new CQvImage();
  picture->width = 16;
  picture->height = 12;
  picture->bytesPerPixel = 3;
  picture->pixels = picture->AllocLayer(false);
  delete g_pDoc->m_pImage;
  g_pDoc->m_pImage = picture;

  int answer = 0;
  BOOL opened = -1;
  const std::string jpeg = StartPath("picture.jpg");
  if (state.endsWith("under-way")) {
    // A picture of many rows, each of which pumps messages as it is loaded
    // or worked on; a mid grey, which the print turns into black and white.
    auto* tall = new CQvImage();
    tall->width = 8;
    tall->height = 2000;
    tall->bytesPerPixel = 3;
    tall->pixels = tall->AllocLayer(false);
    std::fill_n(tall->pixels, tall->LayerBytes(), BYTE{100});
    ASSERT_TRUE(tall->SaveJpeg(jpeg.c_str()));
    delete g_pDoc->m_pImage;
    g_pDoc->m_pImage = picture = tall;
    qtHost.SetPumpInterval(std::chrono::microseconds(0));
  }
  QTimer::singleShot(0, [&] {
    if (state == "effect-dialog") ui::router().Execute(kPrintTwoOrdered);
    else if (state == "message-box") answer = ui::host().MessageBox("続けますか？", ui::MB_YESNO);
    else if (state == "file-chooser") ui::router().Execute(ui::ID_FILE_OPEN);
    if (!state.endsWith("under-way")) return;
    // The signal comes at the run's first pump: the open has its 中止
    // button up, the print has none.
    QTimer::singleShot(0, [] {
      std::printf("%s\n", kReadyLine);
      std::fflush(stdout);
      ::raise(qEnvironmentVariableIntValue(kSignalVariable));
    });
    if (state == "open-under-way") opened = g_pDoc->LoadImageSlots(jpeg);
    else ui::router().Execute(kPrintMonoOrdered);
  });
  // Says so once the modal window is on the screen (and, for the effect,
  // once its frame is disabled).
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (state == "open-under-way") return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
    if (state == "effect-dialog" && frame->isEnabled()) return;
    ready.stop();
    std::printf("%s\n", kReadyLine);
    std::fflush(stdout);
  });
  ready.start(20);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
  watchdog.start(20000);

  const int exitCode = app->Run();
  EXPECT_EQ(exitCode, 0) << "the signal did not end the message loop";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(frame->isVisible());
  // A yes/no box closed by the signal is a "no", never a "yes".
  if (state == "message-box") {
    EXPECT_EQ(answer, ui::IDNO);
  }
  // The open stopped as its 中止 button stops it: the picture stays.
  if (state == "open-under-way") {
    EXPECT_EQ(opened, FALSE);
    EXPECT_EQ(g_pDoc->m_pImage, picture);
  }
  // The print cannot be stopped: the frame closed once it had ended.
  if (state == "effect-under-way") {
    ASSERT_EQ(g_pDoc->m_pImage, picture);
    const BYTE* begin = picture->pixels;
    const BYTE* end = begin + picture->LayerBytes();
    EXPECT_TRUE(std::all_of(begin, end, [](BYTE b) { return b == 0 || b == 255; }));
    EXPECT_NE(std::find(begin, end, BYTE{255}), end);
  }
  app->ExitInstance(exitCode);
  app.reset();
  EXPECT_FALSE(QFileInfo::exists(historyFolder));
}
