// The frame: splitter layouts, bars and their profile values, the layout,
// help, full-screen, composition-tool and pane commands.
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Modal.h"
#include "res/ShellResources.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/Waits.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

// Stands in for the desktop's opener: a script first on the PATH that notes
// each target it is asked to open and ends with the exit code it was given
// (3 is the opener's "no method available": no browser or handler).
class FakeOpener {
 public:
  // Writes a shell script named xdg-open into the temporary folder, then puts that folder ahead of
  // the old PATH so any lookup of xdg-open finds the script first. folder_ is declared before
  // previousPath_, so the folder exists before the constructor body runs.
  explicit FakeOpener(int exitCode = 0) : previousPath_(qgetenv("PATH")) {
    QFile script(folder_.filePath(QStringLiteral("xdg-open")));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // QString::arg fills only the numbered markers: %1 becomes the log path and %2 the exit code.
    // The shell's '%s' and the C++ escape, which becomes \n in the script, pass through unchanged.
    // The log path is single-quoted in the script, so each run appends one line holding its first
    // argument.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                     .arg(folder_.filePath(QStringLiteral("opened.log")))
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    // Without the owner's execute bit, a PATH lookup skips the script, and the program would
    // behave as if no opener were installed.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Prepending shadows any real opener on the machine. The previous PATH is kept whole, so the
    // program's other lookups still resolve.
    qputenv("PATH", folder_.path().toUtf8() + ":" + previousPath_);
  }
  // The body restores PATH first. folder_ is destroyed after it, which removes the script and the
  // log. Tests scope each FakeOpener in a block so that later openers do not see a stale script.
  ~FakeOpener() { qputenv("PATH", previousPath_); }

  // The targets noted, once there are `count` of them and every opener the
  // program started has ended and had its end seen (the program drops each
  // opener once it has looked at its exit code), so a count taken here holds
  // every run there was and what the openers reported has reached the
  // program.
  QStringList Opened(int count) const {
    // Counts the QProcess objects parented directly to the application instance. This only means
    // "openers still running" as long as the program parents each opener there and drops it after
    // reading its exit code.
    const auto openersRunning = [] {
      return !QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
    };
    // With count 0 this waits only for the openers to end, which lets a test prove that nothing
    // was opened. On timeout the expectation fails with the counts, and whatever was noted is
    // still returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Read().size() >= count && !openersRunning(); }, testsupport::kWaitMs))
        << Read().size() << " noted, openers still running: " << openersRunning();
    return Read();
  }

 private:
  // If no opener has run yet the log does not exist, and the list is empty. SkipEmptyParts drops
  // the empty piece after the final newline: "a\nb\n" gives {a, b}.
  QStringList Read() const {
    QFile log(folder_.filePath(QStringLiteral("opened.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir folder_;
  QByteArray previousPath_;
};

// Later layout expectations call InitialPaneSizes with this same screen size, so they hold on any
// test display.
QSize Desktop() { return QGuiApplication::primaryScreen()->geometry().size(); }

}  // namespace

// Fixed numbers for a 1024×768 desktop. The main pane is 507 wide in both layouts. The second size
// is 332 in layout 12, where it is the centre view's height. It is 253 in layout 13, where it is
// the centre view's width.
TEST(MainFrameLayoutTest, InitialPaneSizesFollowTheDesktop) {
  const auto left1Right2 = CMainFrame::InitialPaneSizes(1024, 768, 12);
  EXPECT_EQ(left1Right2.mainWidth, 507);
  EXPECT_EQ(left1Right2.secondSize, 332);
  const auto three = CMainFrame::InitialPaneSizes(1024, 768, 13);
  EXPECT_EQ(three.mainWidth, 507);
  EXPECT_EQ(three.secondSize, 253);
}

// With no stored split_type the frame uses layout 12. A horizontal outer splitter holds the main
// view and a vertical inner splitter, which has the centre view above the DKP view.
TEST_F(ShellTest, LayoutTwelveStacksThePieceOverTheRemainder) {
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->SplitType(), 12);
  ASSERT_NE(frame->m_wndSplitter2, nullptr);
  EXPECT_EQ(frame->m_wndSplitter->orientation(), Qt::Horizontal);
  EXPECT_EQ(frame->m_wndSplitter->count(), 2);
  EXPECT_EQ(frame->m_wndSplitter->widget(0), g_pMainView);
  EXPECT_EQ(frame->m_wndSplitter2->orientation(), Qt::Vertical);
  EXPECT_EQ(frame->m_wndSplitter2->widget(0), g_pCenterView);
  EXPECT_EQ(frame->m_wndSplitter2->widget(1), g_pDKPView);
  const auto sizes = CMainFrame::InitialPaneSizes(Desktop().width(), Desktop().height(), 12);
  EXPECT_EQ(g_pMainView->width(), sizes.mainWidth);
  EXPECT_EQ(g_pCenterView->height(), sizes.secondSize);
  EXPECT_GT(g_pDKPView->height(), 0);
  EXPECT_EQ(frame->GetActiveView(), g_pMainView);
}

// A stored 13 builds one horizontal splitter with three panes and no inner splitter, and no
// message is shown.
TEST_F(ShellTest, LayoutThirteenPutsTheViewsSideBySide) {
  profile.WriteInt("frame", "split_type", 13);
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->SplitType(), 13);
  EXPECT_EQ(frame->m_wndSplitter2, nullptr);
  ASSERT_EQ(frame->m_wndSplitter->count(), 3);
  EXPECT_EQ(frame->m_wndSplitter->widget(1), g_pCenterView);
  EXPECT_EQ(frame->m_wndSplitter->widget(2), g_pDKPView);
  const auto sizes = CMainFrame::InitialPaneSizes(Desktop().width(), Desktop().height(), 13);
  EXPECT_EQ(g_pMainView->width(), sizes.mainWidth);
  EXPECT_EQ(g_pCenterView->width(), sizes.secondSize);
  EXPECT_GT(g_pDKPView->width(), 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ShellTest, AStoredLayoutThatNamesNoneFallsBackToTwelve) {
  // A whole number other than 12 and 13 is reported; text that is no whole
  // number reads as the default. Either way the menu checks the layout the
  // next start will use.
  const struct {
    const char* stored;
    bool reported;
  } cases[] = {{"7", true}, {"-1", true}, {"2147483647", true}, {"thirteen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    profile.WriteString("frame", "split_type", c.stored);
    host.messages.clear();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    if (c.reported) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "ウィンドウの分割に失敗");
    } else {
      EXPECT_TRUE(host.messages.empty());
    }
    EXPECT_EQ(frame->SplitType(), 12);
    EXPECT_NE(frame->m_wndSplitter2, nullptr);
    EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_LEFT1_RIGHT2).checked, 1);
    EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_THREE).checked, 0);
    // Each case ends the application and starts a new one, so every iteration reads the profile it
    // has just written.
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(ShellTest, BarsFollowTheirStoredValuesAndTheHistoryBarStartsHidden) {
  const struct {
    const char* reBar;
    const char* dlgBar;
    bool toolbarShown;
    bool statusShown;
  } cases[] = {
      {"TRUE", "TRUE", true, true},
      {"HIDE", "SHOW", false, true},
      {"hide", "HIDE", true, false},
      {"Hide ", "", true, true},
  };
  for (const auto& c : cases) {
    profile.WriteString("frame", "re_bar", c.reBar);
    profile.WriteString("frame", "dlg_bar", c.dlgBar);
    profile.WriteString("frame", "right_bar", "SHOW");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_wndReBar->isVisible(), c.toolbarShown) << c.reBar;
    EXPECT_EQ(frame->m_wndStatusBar->isVisible(), c.statusShown) << c.dlgBar;
    // The history bar starts hidden even though right_bar is stored as SHOW.
    EXPECT_FALSE(frame->m_wndHistoryBar->isVisible());
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(ShellTest, BarTogglesShowHideAndStoreTheirState) {
  CMainFrame* frame = Start();
  struct Toggle {
    UINT id;
    QWidget* bar;
    const char* key;
  };
  const Toggle toggles[] = {
      {res::ID_VIEW_TOOLBAR_SHOW, frame->m_wndReBar, "re_bar"},
      {res::ID_VIEW_STATUSBAR_SHOW, frame->m_wndStatusBar, "dlg_bar"},
      {res::ID_VIEW_HISTORY_SHOW, frame->m_wndHistoryBar, "right_bar"},
  };
  // For each bar, checked follows visibility both before and after the toggle. The stored key
  // flips to HIDE when the bar was shown and to SHOW when it was hidden.
  for (const Toggle& t : toggles) {
    const bool before = t.bar->isVisible();
    EXPECT_EQ(ui::router().Update(t.id).checked, before ? 1 : 0) << t.key;
    ui::router().Execute(t.id);
    EXPECT_EQ(t.bar->isVisible(), !before) << t.key;
    EXPECT_EQ(profile.GetString("frame", t.key, ""), before ? "HIDE" : "SHOW");
    EXPECT_EQ(ui::router().Update(t.id).checked, before ? 0 : 1) << t.key;
  }
  // The history bar was shown and stored as such; the next start hides it.
  app->ExitInstance();
  app.reset();
  // The toolbar started shown, so its toggle stored HIDE and it stays hidden after the restart.
  // The history bar's stored SHOW is not honoured at start.
  frame = Start();
  EXPECT_FALSE(frame->m_wndHistoryBar->isVisible());
  EXPECT_FALSE(frame->m_wndReBar->isVisible());
}

TEST_F(ShellTest, LayoutCommandsStoreTheChoiceForTheNextStart) {
  CMainFrame* frame = Start();
  const std::string notice = "Window分割の設定は、次回Zanthorpを起動したときに適用されます。";
  EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_LEFT1_RIGHT2).checked, 1);
  EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_THREE).checked, 0);

  ui::router().Execute(res::ID_SETTING_SPLIT_THREE);
  EXPECT_EQ(profile.GetInt("frame", "split_type", 0), 13);
  EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_LEFT1_RIGHT2).checked, 0);
  EXPECT_EQ(ui::router().Update(res::ID_SETTING_SPLIT_THREE).checked, 1);
  // The command only writes the profile and updates the checks. The running frame keeps layout 12
  // and its inner splitter until the next start.
  EXPECT_EQ(frame->SplitType(), 12);
  EXPECT_NE(frame->m_wndSplitter2, nullptr);

  // The notice also comes when nothing changes.
  ui::router().Execute(res::ID_SETTING_SPLIT_THREE);
  ui::router().Execute(res::ID_SETTING_SPLIT_LEFT1_RIGHT2);
  EXPECT_EQ(profile.GetInt("frame", "split_type", 0), 12);
  // Three notices for three commands: one per execution, including the repeated choice of the
  // current value.
  ASSERT_EQ(host.messages.size(), 3u);
  for (const auto& m : host.messages) EXPECT_EQ(m.text, notice);
}

TEST_F(ShellTest, HelpCommandsOpenTheirTargetsAndReportFailures) {
  Start();
  {
    FakeOpener opener;
    // Nothing under the start directory: the usage page shipped beside the
    // program's folder opens; the missing manual and program report failure.
    ui::router().Execute(res::ID_HELP_USAGE);
    ui::router().Execute(res::ID_HELP_MANUAL);
    ui::router().Execute(res::ID_FILE_LAUNCH_DRAW);
    const QStringList opened = opener.Opened(1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "マニュアルを起動できません。");
    EXPECT_EQ(host.messages[1].text, "ドローを起動できません。");
    // absolutePath normalises the path so the comparison matches the exact string the program
    // passed to the opener.
    EXPECT_EQ(opened, QStringList{QDir(QStringLiteral(ZANTHORP_BUILD_DIR "/Tukaikata/Tukaikata.htm")).absolutePath()});
  }

  // Pages under the start directory open with the desktop's handler.
  QDir(start.path()).mkpath(QStringLiteral("Tukaikata"));
  QDir(start.path()).mkpath(QStringLiteral("manual"));
  // Opening a QFile for writing creates it empty, and the temporary closes it at once. The files
  // only need to exist.
  QFile(start.filePath(QStringLiteral("Tukaikata/Tukaikata.htm"))).open(QIODevice::WriteOnly);
  QFile(start.filePath(QStringLiteral("manual/index.html"))).open(QIODevice::WriteOnly);
  {
    FakeOpener opener;
    host.messages.clear();
    ui::router().Execute(res::ID_HELP_USAGE);
    ui::router().Execute(res::ID_HELP_MANUAL);
    ui::router().Execute(res::ID_HELP_HOME_PAGE);
    const QStringList opened = opener.Opened(3);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(opened.size(), 3);
    // The openers run side by side: their notes come in any order.
    EXPECT_TRUE(opened.contains(start.filePath(QStringLiteral("Tukaikata/Tukaikata.htm"))));
    EXPECT_TRUE(opened.contains(start.filePath(QStringLiteral("manual/index.html"))));
    EXPECT_TRUE(opened.contains(QString::fromUtf8(res::kHomePageUrl)));
  }
  {
    // The author page asks first; No opens nothing.
    FakeOpener opener;
    host.messages.clear();
    // The answers are used in order: the first question gets No and opens nothing, the second gets
    // Yes. The result is two questions and exactly one URL opened.
    host.answers = {ui::IDNO, ui::IDYES};
    ui::router().Execute(res::ID_HELP_AUTHOR_PAGE);
    ui::router().Execute(res::ID_HELP_AUTHOR_PAGE);
    EXPECT_EQ(opener.Opened(1), QStringList{QString::fromUtf8(res::kAuthorPageUrl)});
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].type, ui::MB_YESNO);
  }
}

// Each page is tried two ways. An opener that starts and exits 3 must produce the page's own
// message. An opener that is missing from PATH must produce the same message.
TEST_F(ShellTest, HelpPagesThatNothingCanOpenAreReported) {
  Start();
  QDir(start.path()).mkpath(QStringLiteral("Tukaikata"));
  QDir(start.path()).mkpath(QStringLiteral("manual"));
  QFile(start.filePath(QStringLiteral("Tukaikata/Tukaikata.htm"))).open(QIODevice::WriteOnly);
  QFile(start.filePath(QStringLiteral("manual/index.html"))).open(QIODevice::WriteOnly);
  const struct {
    UINT command;
    const char* message;
  } pages[] = {
      {res::ID_HELP_USAGE, "説明用ファイルを開けませんでした。"},
      {res::ID_HELP_MANUAL, "マニュアルを起動できません。"},
      {res::ID_HELP_HOME_PAGE, "開けません。"},
      {res::ID_HELP_AUTHOR_PAGE, "開けません。"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.message);
    {
      // The desktop's opener starts, finds no browser or handler and fails.
      FakeOpener opener(3);
      host.messages.clear();
      host.answers = {ui::IDYES};  // the author page's question
      ui::router().Execute(page.command);
      // The failure is only known once the opener process has ended, so the message is awaited,
      // not checked at once.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !host.messages.empty() && host.messages.back().text == page.message; }, testsupport::kWaitMs));
      EXPECT_EQ(opener.Opened(1).size(), 1);
    }
    {
      // No opener on the PATH at all.
      QTemporaryDir empty;
      const QByteArray path = qgetenv("PATH");
      qputenv("PATH", empty.path().toUtf8());
      host.messages.clear();
      host.answers = {ui::IDYES};
      ui::router().Execute(page.command);
      // PATH is restored before any assertion, so a failing ASSERT cannot leave later pages
      // without a PATH. The missing opener is expected to be reported by the time Execute returns.
      qputenv("PATH", path);
      ASSERT_FALSE(host.messages.empty());
      EXPECT_EQ(host.messages.back().text, page.message);
    }
  }
}

// The document being busy disables usage, about and exit. A running capture disables usage and
// about but leaves exit enabled, so a capture does not trap the user.
TEST_F(ShellTest, BusyDocumentOrCaptureDisablesUsageAboutAndExit) {
  Start();
  FakeOpener opener;
  QDir(start.path()).mkpath(QStringLiteral("Tukaikata"));
  QFile(start.filePath(QStringLiteral("Tukaikata/Tukaikata.htm"))).open(QIODevice::WriteOnly);

  g_pDoc->m_bBusy = 1;
  EXPECT_FALSE(ui::router().Update(res::ID_HELP_USAGE).enabled);
  EXPECT_FALSE(ui::router().Update(ui::ID_APP_ABOUT).enabled);
  EXPECT_FALSE(ui::router().Update(ui::ID_APP_EXIT).enabled);
  // Even when the command arrives, the usage page stays closed.
  ui::router().Execute(res::ID_HELP_USAGE);
  // Opened(0) waits for any opener to end, so an opener started in spite of the busy flag would
  // show up here as a noted target.
  EXPECT_TRUE(opener.Opened(0).isEmpty());
  EXPECT_TRUE(host.messages.empty());
  // The manual runs regardless.
  ui::router().Execute(res::ID_HELP_MANUAL);
  // No manual folder exists in this test, so the one message is the manual's failure. It shows the
  // command ran even while busy.
  EXPECT_EQ(host.messages.size(), 1u);

  g_pDoc->m_bBusy = 0;
  g_pMainView->m_bCapturing = 1;
  EXPECT_FALSE(ui::router().Update(res::ID_HELP_USAGE).enabled);
  EXPECT_FALSE(ui::router().Update(ui::ID_APP_ABOUT).enabled);
  EXPECT_TRUE(ui::router().Update(ui::ID_APP_EXIT).enabled);
  g_pMainView->m_bCapturing = 0;
  EXPECT_TRUE(ui::router().Update(res::ID_HELP_USAGE).enabled);
  ui::router().Execute(res::ID_HELP_USAGE);
  EXPECT_EQ(opener.Opened(1).size(), 1);
}

TEST_F(ShellTest, FullScreenTwiceRestoresCaptionAndBorder) {
  CMainFrame* frame = Start();
  // Entering full screen removes the window frame but keeps the menu bar visible. Leaving it
  // restores the frame and leaves the window maximised.
  ui::router().Execute(res::ID_VIEW_FULL_SCREEN);
  EXPECT_EQ(frame->m_bFullScreen, 1);
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(ui::router().Update(res::ID_VIEW_FULL_SCREEN).checked, 1);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->menuBar()->isVisible());

  ui::router().Execute(res::ID_VIEW_FULL_SCREEN);
  EXPECT_EQ(frame->m_bFullScreen, 0);
  EXPECT_FALSE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(ui::router().Update(res::ID_VIEW_FULL_SCREEN).checked, 0);
}

TEST_F(ShellTest, ClosingWaitsForALongOperationToEnd) {
  CMainFrame* frame = Start();
  // Timers recorded before the close let the test pick out the timer the deferred close creates.
  const QList<QTimer*> timersBefore = frame->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
  g_pDoc->m_bBusy = 1;
  frame->close();
  EXPECT_TRUE(frame->isVisible());
  // The deferred close is retried on a timer of the frame's: the retries are
  // counted, so that "still open" is checked after retries that saw the
  // frame disabled, however long they took to come.
  QTimer* retry = nullptr;
  for (QTimer* timer : frame->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
    if (!timersBefore.contains(timer) && timer->isActive()) retry = timer;
  ASSERT_NE(retry, nullptr) << "no timer retries the deferred close";
  int retries = 0;
  QObject::connect(retry, &QTimer::timeout, [&] { ++retries; });
  // A disabled frame is not closed even once the document is idle. The test waits for two retries
  // before checking that the frame is still visible.
  frame->setEnabled(false);
  g_pDoc->m_bBusy = 0;
  EXPECT_TRUE(QTest::qWaitFor([&] { return retries >= 2 || !frame->isVisible(); }, testsupport::kWaitMs));
  EXPECT_TRUE(frame->isVisible());
  // Once enabled again, the next retry closes the frame.
  frame->setEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, testsupport::kWaitMs));
}

TEST_F(ShellTest, CompositionToolsAreChosenOnlyInCompositionMode) {
  CMainFrame* frame = Start();
  EXPECT_EQ(frame->m_nComposeDirection, 0);
  // All nine composition tools are disabled outside composition mode.
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(ui::router().Update(res::kComposeToolIds[i]).enabled);

  g_pDoc->m_bComposeMode = 1;
  for (int i = 0; i < 9; ++i) {
    ui::router().Execute(res::kComposeToolIds[i]);
    // Tool i sets direction i + 1, so the directions run 1 to 9, with 0 meaning none chosen. Only
    // the chosen tool is checked, like a radio group.
    EXPECT_EQ(frame->m_nComposeDirection, i + 1);
    for (int j = 0; j < 9; ++j) {
      const ui::CmdUI state = ui::router().Update(res::kComposeToolIds[j]);
      EXPECT_TRUE(state.enabled);
      EXPECT_EQ(state.checked, j == i ? 1 : 0);
    }
  }
}

TEST_F(ShellTest, F6MovesBetweenThePanesOfTheActiveViewsSplitter) {
  CMainFrame* frame = Start();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kWaitMs));
  g_pMainView->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(frame->GetActiveView(), g_pMainView);

  // Layout 12: from the main view into the nested splitter's first pane,
  // then round the nested splitter.
  const struct {
    QKeyCombination key;
    ViewPane* expected;
  } steps[] = {
      {Qt::Key_F6, g_pCenterView},
      {Qt::Key_F6, g_pDKPView},
      {Qt::Key_F6, g_pCenterView},
      {Qt::SHIFT | Qt::Key_F6, g_pDKPView},
  };
  for (const auto& s : steps) {
    // The first F6 leaves the main view for the inner splitter's first pane. After that F6 and
    // Shift+F6 wrap within the inner splitter, so Shift+F6 from the centre view reaches the DKP
    // view.
    QTest::keyClick(QApplication::focusWidget(), s.key.key(), s.key.keyboardModifiers());
    EXPECT_EQ(frame->GetActiveView(), s.expected);
    EXPECT_TRUE(s.expected->hasFocus());
  }
}

TEST_F(ShellTest, F6WrapsRoundThreePanes) {
  profile.WriteInt("frame", "split_type", 13);
  CMainFrame* frame = Start();
  ViewPane* order[] = {g_pCenterView, g_pDKPView, g_pMainView};
  // In layout 13 all three panes share one splitter: next-pane goes centre, DKP, main, and
  // previous-pane from main goes back to DKP.
  for (ViewPane* expected : order) {
    ui::router().Execute(ui::ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), expected);
  }
  ui::router().Execute(ui::ID_PREV_PANE);
  EXPECT_EQ(frame->GetActiveView(), g_pDKPView);
}

TEST_F(ShellTest, TheMainMenuOffersTheShellCommands) {
  CMainFrame* frame = Start();
  for (UINT id : {res::ID_FILE_OPEN_IMAGE, res::ID_EDIT_CUT_OUT, res::ID_SETTING_SPLIT_LEFT1_RIGHT2,
                  res::ID_SETTING_SPLIT_THREE, res::ID_HELP_USAGE, ui::ID_APP_ABOUT, ui::ID_APP_EXIT})
    EXPECT_NE(qtui::FindCommandAction(frame->menuBar(), id), nullptr) << id;
  // These toolbar buttons must carry both a tooltip and an icon.
  for (UINT id : {res::ID_FILE_OPEN_IMAGE, res::ID_EDIT_CUT_OUT, res::ID_HELP_USAGE}) {
    const QAction* button = qtui::FindCommandAction(frame->m_wndToolBar, id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_FALSE(button->icon().isNull());
  }
  // Full screen is a command with no menu entry.
  EXPECT_EQ(qtui::FindCommandAction(frame->menuBar(), res::ID_VIEW_FULL_SCREEN), nullptr);
}

namespace {

// The menu path of a command ("設定/ウィンドウ分割/左1、右２"), empty when
// the menu does not hold it.
QString MenuPath(const QList<QAction*>& actions, UINT id, const QString& prefix = {}) {
  // Depth first through the submenus; the first match wins. Each submenu adds its title and a
  // slash to the prefix, so a match two menus deep reads "menu/submenu/item".
  for (const QAction* action : actions) {
    if (QMenu* sub = action->menu()) {
      const QString found = MenuPath(sub->actions(), id, prefix + sub->title() + u'/');
      if (!found.isEmpty()) return found;
    } else if (qtui::CommandId(action) == id) {
      return prefix + action->text();
    }
  }
  return {};
}

}  // namespace

TEST_F(ShellTest, MainMenuTextsAreExact) {
  CMainFrame* frame = Start();
  const struct {
    UINT id;
    const char* path;
  } cases[] = {
      {res::ID_FILE_OPEN_IMAGE, "ファイル/画像を開く"},
      {ui::ID_APP_EXIT, "ファイル/終了"},
      {res::ID_SETTING_POINT_COLOR, "設定/ポイント色"},
      {res::ID_SETTING_BACKGROUND_COLOR, "設定/背景色"},
      {res::ID_SETTING_POINT_SENSITIVITY, "設定/ポイント追加の感度"},
      {res::ID_SETTING_SPLIT_LEFT1_RIGHT2, "設定/ウィンドウ分割/左1、右２"},
      {res::ID_SETTING_SPLIT_THREE, "設定/ウィンドウ分割/横３分割"},
      {res::ID_HELP_USAGE, "ヘルプ/使い方"},
      {ui::ID_APP_ABOUT, "ヘルプ/バージョン情報..."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MenuPath(frame->menuBar()->actions(), c.id).toStdString(), c.path) << c.id;
}

TEST_F(ShellTest, BarsOfferNoContextMenuThatBypassesTheirToggles) {
  CMainFrame* frame = Start();
  frame->m_wndHistoryBar->show();
  const QPoint onToolBar = frame->m_wndReBar->geometry().center();
  // A right-click over the toolbar is delivered to the frame. No popup or visible menu may appear,
  // so bars can only be shown or hidden through their toggle commands.
  QContextMenuEvent event(QContextMenuEvent::Mouse, onToolBar, frame->mapToGlobal(onToolBar));
  QApplication::sendEvent(frame, &event);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QMenu*>(w) && w->isVisible()) << "a bar menu opened";
}

TEST_F(ShellTest, TheFrameCarriesTheStandardKeys) {
  CMainFrame* frame = Start();
  const struct {
    QKeyCombination keys;
    UINT id;
  } cases[] = {
      {Qt::CTRL | Qt::Key_N, ui::ID_FILE_NEW},        {Qt::CTRL | Qt::Key_O, ui::ID_FILE_OPEN},
      {Qt::CTRL | Qt::Key_P, ui::ID_FILE_PRINT},      {QKeyCombination(Qt::Key_F6), ui::ID_NEXT_PANE},
      {Qt::SHIFT | Qt::Key_F6, ui::ID_PREV_PANE},     {Qt::CTRL | Qt::Key_Z, ui::ID_EDIT_UNDO},
      {Qt::ALT | Qt::Key_Backspace, ui::ID_EDIT_UNDO}, {Qt::CTRL | Qt::Key_X, ui::ID_EDIT_CUT},
      {Qt::SHIFT | Qt::Key_Delete, ui::ID_EDIT_CUT},  {Qt::CTRL | Qt::Key_C, ui::ID_EDIT_COPY},
      {Qt::CTRL | Qt::Key_Insert, ui::ID_EDIT_COPY},  {Qt::CTRL | Qt::Key_V, ui::ID_EDIT_PASTE},
      {Qt::SHIFT | Qt::Key_Insert, ui::ID_EDIT_PASTE},
  };
  int keyed = 0;
  for (const QAction* action : frame->actions())
    if (!action->shortcut().isEmpty()) ++keyed;
  // Several keys share one command: undo, cut, copy and paste each have two. The count therefore
  // equals the list of cases, not the number of commands.
  EXPECT_EQ(keyed, int(std::size(cases)));  // nothing else, no document save among them
  for (const auto& c : cases) {
    bool found = false;
    for (const QAction* action : frame->actions())
      found = found || (action->shortcut() == QKeySequence(c.keys) && qtui::CommandId(action) == c.id);
    EXPECT_TRUE(found) << QKeySequence(c.keys).toString().toStdString();
  }
}

TEST_F(ShellTest, AboutBoxRunsModally) {
  Start();
  int asked = 0;
  // The responder answers every modal request with OK and counts only the About dialog, so exactly
  // one About box shows that the command ran it modally once.
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Dialog && q.templateId == int(res::IDD_ABOUTBOX)) ++asked;
    return ui::IDOK;
  });
  EXPECT_TRUE(ui::router().ExecuteIfEnabled(ui::ID_APP_ABOUT));
  EXPECT_EQ(asked, 1);
}

