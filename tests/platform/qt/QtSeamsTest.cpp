// The Qt side of the seams: host, profile, timers, choosers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QListView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/qt/CDialog.h"
#include "platform/qt/QtChoosers.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/QtTimers.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TestHost.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempProfile.h"
#include "tests/support/Waits.h"
#include "tests/support/Watchdog.h"

TEST(QtHost, MessageBoxAsksTheResponderThenShowsJapaneseButtons) {
  qtui::QtHost host;
  {
    ui::ScopedResponder answer([](ui::ModalRequest& q) {
      EXPECT_EQ(q.text, "最新状態です。やり直せません。");
      return ui::IDOK;
    });
    EXPECT_EQ(ui::host().MessageBox("最新状態です。やり直せません。"), ui::IDOK);
  }
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == "いいえ(&N)") b->click();
    }
  });
  EXPECT_EQ(ui::host().MessageBox("上書きしますか?", ui::MB_YESNO | ui::MB_ICONQUESTION), ui::IDNO);
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"いいえ(&N)", "はい(&Y)"}));
}

// A failed save names where the old content was kept; that path may be far
// longer than a line. The box shows the message whole and unchanged, breaks
// the path where a line ends, stays within the screen, and lets the text be
// selected and copied.
TEST(QtHost, AMessageWithALongPathIsShownWholeAndCanBeCopied) {
  qtui::QtHost host;
  const std::string name = std::string(170, 'p') + ".jpeg";
  const std::string message = "ファイルを保存できませんでした。\n元の内容は次のファイルに残してあります：/home/photographer/写真/." +
                              name + ".zanthorp-kept.a1B2c3";
  QString shown, copied;
  bool selectable = false, hidden = true;
  int boxWidth = 0, screenWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* text = box->findChild<QPlainTextEdit*>();
    if (!text) {
      ADD_FAILURE() << "the message is not shown as selectable text";
      box->buttons().front()->click();
      return;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    shown = text->toPlainText();
    selectable = (text->textInteractionFlags() & Qt::TextSelectableByMouse) &&
                 (text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Every line of the text lies inside the widget, and the widget inside
    // the box.
    hidden = text->verticalScrollBar()->maximum() > 0 || text->horizontalScrollBar()->maximum() > 0 ||
             !box->rect().contains(text->geometry());
    boxWidth = box->frameGeometry().width();
    screenWidth = box->screen()->availableGeometry().width();
    text->selectAll();
    text->copy();
    copied = QApplication::clipboard()->text();
    box->buttons().front()->click();
  });
  host.MessageBox(message, ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(shown.toStdString(), message);
  EXPECT_EQ(copied.toStdString(), message);
  EXPECT_TRUE(selectable);
  EXPECT_FALSE(hidden);
  EXPECT_GT(boxWidth, 0);
  EXPECT_LE(boxWidth, screenWidth);
}

TEST(QtHost, PumpProcessesEventsAtMostOncePerInterval) {
  qtui::QtHost host;
  bool delivered = false;
  QTimer::singleShot(0, [&] { delivered = true; });
  host.PumpMessages();  // the first call pumps
  EXPECT_TRUE(delivered);
  EXPECT_EQ(host.PumpsProcessed(), 1);

  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 2000000; ++i) host.PumpMessages();
  const long long allowed = clock.elapsed() / 30 + 2;
  EXPECT_LE(host.PumpsProcessed(), allowed);

  // Once the interval has passed, pending work runs on the next call.
  delivered = false;
  QTimer::singleShot(0, [&] { delivered = true; });
  QTest::qSleep(40);
  host.PumpMessages();
  EXPECT_TRUE(delivered);
}

TEST(QtHost, WaitCursorFrameProgressAndProcessingFlag) {
  qtui::QtHost host;
  host.BeginWaitCursor();
  host.BeginWaitCursor();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  host.EndWaitCursor();
  host.EndWaitCursor();
  host.EndWaitCursor();  // unbalanced end is ignored
  EXPECT_EQ(host.WaitCursorDepth(), 0);
  // Restored by a timer a moment after the last wait has ended.
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, testsupport::kWaitMs));

  QWidget frame;
  QWidget* pane = new QWidget(&frame);
  QWidget* panel = new QWidget(&frame, Qt::Tool);  // a modeless window it owns
  QWidget* locked = new QWidget(&frame, Qt::Tool);
  locked->setEnabled(false);
  host.SetFrameWindow(&frame);
  host.EnableFrame(false);
  EXPECT_FALSE(frame.isEnabled());
  EXPECT_FALSE(pane->isEnabled());
  EXPECT_TRUE(panel->isEnabled());
  EXPECT_FALSE(locked->isEnabled());
  host.EnableFrame(true);
  EXPECT_TRUE(frame.isEnabled());
  EXPECT_TRUE(pane->isEnabled());
  EXPECT_FALSE(locked->isEnabled());

  // Until the frame registers its status bar, progress stays in memory.
  host.SetProgressRange(0, 10);
  host.SetProgressPos(25);
  EXPECT_EQ(host.GetProgressPos(), 10);
  struct Sink : qtui::ProgressSink {
    int low = -1, high = -1, pos = 0;
    bool shown = false;
    std::string text;
    void SetProgressRange(int l, int h) override { low = l; high = h; }
    void SetProgressPos(int p) override { pos = p; }
    int GetProgressPos() override { return pos; }
    void ShowProgress() override { shown = true; }
    bool IsProgressVisible() override { return shown; }
    void SetOperationText(const std::string& t) override { text = t; }
  } sink;
  host.SetProgressSink(&sink);
  host.SetProgressRange(0, 200);
  host.SetProgressPos(3);
  host.ShowProgress();
  host.SetOperationText("ぼかし");
  EXPECT_EQ(sink.high, 200);
  EXPECT_EQ(host.GetProgressPos(), 3);
  EXPECT_TRUE(host.IsProgressVisible());
  EXPECT_EQ(sink.text, "ぼかし");

  EXPECT_TRUE(host.IsProcessing());
  bool busy = false;
  host.SetProcessingQuery([&] { return busy; });
  EXPECT_FALSE(host.IsProcessing());
}

TEST(QtProfile, IniFileRoundTripAndDefaults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("TessalyWorks/Zanthorp.conf");
  {
    qtui::QtProfile profile(path);
    EXPECT_EQ(&ui::profile(), &profile);
    EXPECT_EQ(ui::GetProfileInt("c_limit_distance", "c_limit_distance", 10), 10);
    EXPECT_EQ(ui::GetProfileString("frame", "missing", "既定"), "既定");
    EXPECT_TRUE(ui::WriteProfileInt("color", "back_color", 0x00FFFFFF));
    EXPECT_TRUE(ui::WriteProfileInt("counter", "temp_file", -1));
    EXPECT_TRUE(ui::WriteProfileString("view", "sFit", "FALSE"));
    EXPECT_TRUE(ui::WriteProfileString("spray", "名前", "ぼかし, 強"));
  }
  EXPECT_EQ(ui::InstalledProfile(), nullptr);  // handed back on destruction

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("[color]")) << text.toStdString();
  EXPECT_TRUE(text.contains("back_color=16777215")) << text.toStdString();

  qtui::QtProfile again(path);
  EXPECT_EQ(ui::GetProfileInt("color", "back_color", 0), 0x00FFFFFF);
  EXPECT_EQ(ui::GetProfileInt("counter", "temp_file", 0), -1);
  EXPECT_EQ(ui::GetProfileString("view", "sFit", ""), "FALSE");
  EXPECT_EQ(ui::GetProfileInt("view", "sFit", 5), 5);
  EXPECT_EQ(ui::GetProfileString("spray", "名前", ""), "ぼかし, 強");
  EXPECT_TRUE(qtui::QtProfile::DefaultPath().endsWith("/TessalyWorks/Zanthorp.conf"));
}

TEST(QtProfile, TemporaryProfileStacksOverTheInstalledOne) {
  TempProfile outer;
  ui::WriteProfileInt("frame", "split_type", 13);
  {
    TempProfile inner;
    EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 12);
  }
  EXPECT_EQ(ui::InstalledProfile(), &outer.Profile());
  EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 13);
}

TEST(QtProfile, AnUnparsableFileIsKeptAsideAndLaterChangesAreSaved) {
  const QByteArray damaged[] = {
      "[frame\nsplit_type=13\n",                         // a section header cut short
      "\xEF\xBB\xBF[frame]\nsplit_type=13\n",              // written by an editor with a byte-order mark
      QByteArray("\x00\x01\xFF", 3) + " garbage\n[frame]\nsplit_type=13\n",  // binary garbage
  };
  for (const QByteArray& content : damaged) {
    SCOPED_TRACE(content.toHex().toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("TessalyWorks"));
    const QString path = dir.filePath("TessalyWorks/Zanthorp.conf");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    ui::TestHost host;
    {
      qtui::QtProfile profile(path);
      const QString aside = profile.KeptAsidePath();
      ASSERT_TRUE(aside.startsWith(path + ".broken-")) << aside.toStdString();
      QFile kept(aside);
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), content);  // byte for byte, for the user to look at
      // A fresh start: the defaults, and changes that are kept.
      EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 12);
      EXPECT_TRUE(ui::WriteProfileInt("frame", "split_type", 13));
      EXPECT_TRUE(ui::WriteProfileString("view", "sFit", "FALSE"));
      QCoreApplication::processEvents();
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_NE(host.messages[0].text.find(aside.toStdString()), std::string::npos) << host.messages[0].text;
    }
    qtui::QtProfile again(path);
    EXPECT_TRUE(again.KeptAsidePath().isEmpty());
    EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 13);
    EXPECT_EQ(ui::GetProfileString("view", "sFit", ""), "FALSE");
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages.size(), 1u);
  }
}

// Something that is no regular file at the settings path never blocks the
// start: it is kept aside as a damaged file is, and a fresh file begins.
TEST(QtProfile, SomethingOtherThanAFileIsKeptAsideWithoutBeingOpened) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "named pipe" : "folder");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Zanthorp.conf");
    ASSERT_EQ(pipe ? ::mkfifo(QFile::encodeName(path).constData(), 0600) : ::mkdir(QFile::encodeName(path).constData(), 0700), 0);
    ui::TestHost host;
    {
      testsupport::Watchdog watchdog("reading settings from a named pipe", std::chrono::seconds(10));
      qtui::QtProfile profile(path);
      const QString aside = profile.KeptAsidePath();
      ASSERT_TRUE(aside.startsWith(path + ".broken-")) << aside.toStdString();
      struct stat st {};
      ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &st), 0);
      EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
      EXPECT_TRUE(ui::WriteProfileInt("frame", "split_type", 13));
      QCoreApplication::processEvents();
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_NE(host.messages[0].text.find(aside.toStdString()), std::string::npos) << host.messages[0].text;
    }
    EXPECT_TRUE(QFileInfo(path).isFile());
    qtui::QtProfile again(path);
    EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 13);
  }
}

// A named pipe that cannot be moved (its folder is not this user's to
// change) is not used for the session: the start goes on, settings are kept
// in memory, and the user is told once they will not be saved.
TEST(QtProfile, AnImmovablePipeIsNotUsedForTheSession) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a folder the profile's user may not change";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  const QString path = dir.filePath("Zanthorp.conf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
  // The profile runs in a child as another user; each failed check sets a bit
  // of its answer.
  constexpr uid_t kUser = 54321;
  const int answer = testsupport::RunAsOtherUser({kUser, kUser, {}}, [&] {
    ::alarm(10);  // a blocked open ends the child with a signal
    int failed = 0;
    ui::TestHost host;
    {
      qtui::QtProfile profile(path);
      if (!profile.KeptAsidePath().isEmpty()) failed |= 1;
      if (ui::WriteProfileInt("frame", "split_type", 13)) failed |= 2;
      if (ui::GetProfileInt("frame", "split_type", 12) != 13) failed |= 4;
      QCoreApplication::processEvents();
      if (host.messages.size() != 1 || host.messages[0].text.rfind("設定を保存できません。", 0) != 0) failed |= 8;
    }
    return failed;
  });
  EXPECT_EQ(answer, 0) << "(128 + n: the child was ended by signal n)";
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Settings kept elsewhere through a symbolic link: an unparsable file at the
// end of the link is kept aside beside itself and the fresh file started
// there, so the link goes on naming the settings.
TEST(QtProfile, ThroughALinkTheFileAtItsEndIsKeptAsideAndTheLinkStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
  const QString target = dir.filePath("elsewhere/settings.ini");
  const QString link = dir.filePath("Zanthorp.conf");
  const QByteArray damaged = "[frame\nsplit_type=13\n";
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  ASSERT_TRUE(QFile::link(target, link));
  ui::TestHost host;
  {
    qtui::QtProfile profile(link);
    const QString aside = profile.KeptAsidePath();
    ASSERT_TRUE(aside.startsWith(target + ".broken-")) << aside.toStdString();
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(ui::WriteProfileInt("frame", "split_type", 14));
    QCoreApplication::processEvents();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(aside.toStdString()), std::string::npos) << host.messages[0].text;
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
  QFile fresh(target);
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_TRUE(fresh.readAll().contains("split_type=14"));
  qtui::QtProfile again(link);
  EXPECT_TRUE(again.KeptAsidePath().isEmpty());
  EXPECT_EQ(ui::GetProfileInt("frame", "split_type", 12), 14);
}

TEST(QtProfile, AFileThatCannotBeWrittenIsReportedOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A regular file where the folder should be: no one, not even the
  // superuser, can make the settings file.
  QFile(dir.filePath("TessalyWorks")).open(QIODevice::WriteOnly);
  ui::TestHost host;
  qtui::QtProfile profile(dir.filePath("TessalyWorks/Zanthorp.conf"));
  EXPECT_FALSE(ui::WriteProfileInt("frame", "split_type", 13));
  EXPECT_FALSE(ui::WriteProfileString("view", "sFit", "TRUE"));
  QCoreApplication::processEvents();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text.rfind("設定を保存できません。", 0), 0u) << host.messages[0].text;
}

TEST(QtTimers, FireOnTheEventLoopUntilKilled) {
  qtui::QtTimers timers;
  int owner = 0;
  int ticks = 0;
  ui::timers().SetTimer(&owner, 1, 5, [&] {
    if (++ticks == 3) ui::timers().KillTimer(&owner, 1);
  });
  EXPECT_TRUE(ui::timers().IsTimerActive(&owner, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, testsupport::kWaitMs));
  EXPECT_FALSE(ui::timers().IsTimerActive(&owner, 1));
  // A second timer of the same interval, started after the kill, ticks a few
  // times: the killed one, had it gone on, would have ticked meanwhile too.
  int laterTicks = 0;
  ui::timers().SetTimer(&owner, 2, 5, [&] { ++laterTicks; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return laterTicks >= 3; }, testsupport::kWaitMs));
  ui::timers().KillTimer(&owner, 2);
  EXPECT_EQ(ticks, 3);
}

TEST(QtHost, PumpDeliversEventsButNoAccelerators) {
  qtui::QtHost host;
  QWidget window;
  int fired = 0;
  auto* action = new QAction(&window);
  action->setShortcut(QKeySequence("Ctrl+K"));
  QObject::connect(action, &QAction::triggered, [&] { ++fired; });
  window.addAction(action);
  bool painted = false;
  QTimer::singleShot(0, [&] { painted = true; });
  QCoreApplication::postEvent(action, new QShortcutEvent(QKeySequence("Ctrl+K"), 0));
  host.PumpMessages();
  EXPECT_TRUE(painted);
  EXPECT_EQ(fired, 0);
  // Outside the pump the same shortcut runs its command.
  QCoreApplication::postEvent(action, new QShortcutEvent(QKeySequence("Ctrl+K"), 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, 1);
}

TEST(QtChoosers, FileDialogListsMatchesWhateverTheirCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"A.JPG", "b.jpg", "c.Jpeg", "d.png"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  qtui::QtChoosers choosers;
  QStringList listed;
  QString filterShown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<QListView*>("listView");
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (!view || !edit || !buttons || !files) {
      ADD_FAILURE() << "the file dialog's widgets were not found";
      QMetaObject::invokeMethod(dialog, "reject");
      return;
    }
    // The folder is read in the background, its entries arriving in
    // batches: the list is read once the whole folder has been, so a file
    // the filter lets through by mistake is there to be seen. (This runs
    // before any of that reading has been delivered here, so the signal
    // that ends it is not missed.)
    bool folderRead = false;
    QObject listening;  // ends the connection with this scope
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &listening, [&](const QString& folder) {
      if (QFileInfo(folder).canonicalFilePath() == QFileInfo(dir.path()).canonicalFilePath()) folderRead = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderRead; }, testsupport::kWaitMs));
    for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
      listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
    }
    if (auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo")) filterShown = combo->currentText();
    edit->setText("b.jpg");
    buttons->button(QDialogButtonBox::Open)->click();
  });
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = "Jpegファイル(*.jpg,*jpeg)|*.jp*g||";
  request.path = dir.path().toStdString();
  request.flags = ui::kFileMustExist;
  EXPECT_EQ(ui::ChooseFile(request), ui::IDOK);
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"A.JPG", "b.jpg", "c.Jpeg"}));
  EXPECT_EQ(filterShown, "Jpegファイル(*.jpg,*jpeg)");
  EXPECT_EQ(request.path, dir.filePath("b.jpg").toStdString());
  EXPECT_EQ(request.filterIndex, 1);
}

// A waiting loop sleeps in the event loop: a pending event is delivered,
// and with none the call still comes back (its wake-up timer), with no
// shortcut turned into a command meanwhile.
TEST(QtHost, WaitForMessagesDeliversEventsAndComesBack) {
  qtui::QtHost host;
  bool delivered = false;
  QTimer::singleShot(0, [&] { delivered = true; });
  host.WaitForMessages();
  EXPECT_TRUE(delivered);
  host.WaitForMessages();  // nothing pending
  SUCCEED();
}

// A file dialog carries the caller's part under its standard controls and
// tells it every new selection; the part comes back without a parent.
TEST(QtChoosers, FileDialogCarriesACustomPartAndReportsSelections) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath("m.bmp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  qtui::QtChoosers choosers;
  const res::DialogTemplate tpl = {
      9001, "", {0, 0, 100, 20}, res::DS_CHILD, {{1055, res::Edit, res::ES_READONLY, "", {2, 2, 90, 12}}}};
  CDialog part(tpl);
  part.Create();
  std::vector<std::string> selections;
  bool partInside = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    partInside = part.parentWidget() == dialog && part.isVisible();
    auto* view = dialog->findChild<QListView*>("listView");
    if (!view) {
      ADD_FAILURE() << "the file dialog's list was not found";
    } else {
      // The folder is read in the background: wait for its entry, then make
      // it the current one as a click would.
      EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 1; }, testsupport::kWaitMs));
      view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
    }
    QMetaObject::invokeMethod(dialog, "reject");
  });
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = "bmpファイル(*.bmp)|*.bmp||";
  request.path = dir.path().toStdString();
  request.dialog = &part;
  request.selectionChanged = [&](const std::string& path) { selections.push_back(path); };
  EXPECT_EQ(ui::ChooseFile(request), ui::IDCANCEL);
  EXPECT_TRUE(partInside);
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back(), dir.filePath("m.bmp").toStdString());
  EXPECT_EQ(part.parentWidget(), nullptr);
  EXPECT_FALSE(part.isVisible());
}
