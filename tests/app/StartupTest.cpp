// Start-up and shut-down: new and opened documents, the caption rule, the
// recent-file list, single instance, and the desktop registration.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QScreen>

#include "app/ShellRegistration.h"
#include "app/SingleInstance.h"
#include "model/document/CSorrelinDoc.h"
#include "platform/qt/CommandUi.h"
#include "platform/ui/Modal.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/Waits.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

// Reads the frame's window title as UTF-8, so captions can be compared with the string literals
// used below.
std::string Caption(const CMainFrame* frame) { return frame->windowTitle().toStdString(); }

// Creates or truncates the file and writes exactly `content`. An ASSERT inside a void helper only
// returns from the helper, so the calling test still goes on after a failed open.
void WriteFile(const std::string& path, const QByteArray& content) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// Processes events until `done` holds (or the run has plainly failed).
template <class Pred>
bool SpinUntil(Pred done) {
  // Polls in rounds of at most 20 ms of event processing until `done` holds or kWaitMs passes. The
  // final `done()` call also counts a condition that became true during the last round.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < testsupport::kWaitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace

TEST_F(ShellTest, StartsWithAnUntitledDocumentAndTheApplicationTitle) {
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(g_pMainFrame, frame);
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_NE(g_pMainView, nullptr);
  EXPECT_NE(g_pCenterView, nullptr);
  EXPECT_NE(g_pDKPView, nullptr);
  EXPECT_EQ(g_pDoc->GetTitle(), "無題");
  // The title written at start-up stays until the document is named again.
  EXPECT_EQ(Caption(frame), "Zanthorp");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  // SetUp made the fixture's start folder current, so the program must record that folder as its
  // start directory.
  EXPECT_EQ(app->m_strStartDir, start.path().toStdString());
  EXPECT_TRUE(app->m_recentFiles.Entries().empty());
  EXPECT_TRUE(host.messages.empty());

  // Ctrl+N keeps the one document and frame, names it and resets the views.
  CSorrelinDoc* document = g_pDoc;
  // Each view value is moved off its reset value first. A reset value after ID_FILE_NEW then
  // proves the command reset it, rather than simply leaving it alone.
  g_pMainView->m_fScale = 3.0f;
  g_pMainView->m_bCapturing = 1;
  g_pMainView->m_nFrameCount = 12;
  g_pCenterView->m_fScale = 0.5f;
  g_pDKPView->m_fScale = 2.0f;
  ASSERT_TRUE(ui::router().Execute(ui::ID_FILE_NEW));
  EXPECT_EQ(g_pDoc, document);
  EXPECT_EQ(app->m_pMainWnd, frame);
  EXPECT_EQ(Caption(frame), "Sorrelin - 無題");
  EXPECT_EQ(g_pMainView->m_fScale, 1.0f);
  EXPECT_EQ(g_pMainView->m_bCapturing, 0);
  EXPECT_EQ(g_pMainView->m_nFrameCount, 0);
  EXPECT_EQ(g_pCenterView->m_fScale, 1.0f);
  EXPECT_EQ(g_pDKPView->m_fScale, 1.0f);
}

TEST_F(ShellTest, CommandLineFilesAreOpenedWithoutBeingRead) {
  // Contents that no reader would accept: opening must not look inside.
  const std::string first = StartPath("first.srl");
  const std::string second = StartPath("second.txt");
  // The length 18 is given explicitly: 1 for the NUL, 1 for 0xff and 16 for the text. Counted as a
  // C string, the leading NUL would give a length of zero.
  WriteFile(first, QByteArray("\x00\xff not a document", 18));
  WriteFile(second, QByteArray());

  CMainFrame* frame = Start({QString::fromStdString(first)});
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(g_pDoc->GetPathName(), first);
  EXPECT_EQ(Caption(frame), "Sorrelin - first.srl");
  // Opened at steps 10 and 13: listed once.
  EXPECT_EQ(app->m_recentFiles.Entries(), std::vector<std::string>{first});

  // Ends the first instance the way TearDown does, so its recent-file list reaches the profile
  // before the second start.
  app->ExitInstance();
  app.reset();
  // Every argument is opened in turn; the last one names the document.
  frame = Start({QString::fromStdString(first), QString::fromStdString(second)});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Caption(frame), "Sorrelin - second.txt");
  EXPECT_EQ(app->m_recentFiles.Entries(), (std::vector<std::string>{second, first}));
}

TEST_F(ShellTest, AFirstArgumentThatCannotBeOpenedEndsStartUp) {
  // Start gives nullptr when InitInstance reports failure. The single recorded message is the one
  // the failed open shows.
  EXPECT_EQ(Start({QString::fromStdString(StartPath("missing.srl"))}), nullptr);
  EXPECT_FALSE(started);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを開けませんでした。");
}

TEST_F(ShellTest, OpenAndRecentFileCommandsNameTheDocument) {
  CMainFrame* frame = Start();
  const std::string path = StartPath("picked.srl");
  WriteFile(path, "x");
  // While `pick` lives, it answers every modal request. Anything other than a file-open is
  // cancelled. The file-open request gets `path` and IDOK, after its filter has been checked to
  // begin with the .srl entry.
  ui::ScopedResponder pick([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::FileOpen) return ui::IDCANCEL;
    // Calling rfind at position 0 checks only whether the filter starts with this text.
    EXPECT_EQ(q.filter.rfind("Sorrel ﾌｧｲﾙ (*.srl)|*.srl|", 0), 0u);
    q.path = path;
    return ui::IDOK;
  });
  // Setting 4.0 first shows that an Open, not only a New, puts the views back to scale 1.0.
  g_pCenterView->m_fScale = 4.0f;
  ASSERT_TRUE(ui::router().Execute(ui::ID_FILE_OPEN));
  EXPECT_EQ(Caption(frame), "Sorrelin - picked.srl");
  EXPECT_EQ(g_pCenterView->m_fScale, 1.0f);

  ui::router().Execute(ui::ID_FILE_NEW);
  EXPECT_EQ(Caption(frame), "Sorrelin - 無題");
  // One recent file is held, so only the first recent-file slot is enabled and the next one is
  // not.
  EXPECT_TRUE(ui::router().Update(ui::ID_FILE_MRU_FILE1).enabled);
  EXPECT_FALSE(ui::router().Update(ui::ID_FILE_MRU_FILE1 + 1).enabled);
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ui::ID_FILE_MRU_FILE1));
  EXPECT_EQ(Caption(frame), "Sorrelin - picked.srl");

  // The File menu lists the files it holds, and only those.
  QAction* first = qtui::FindCommandAction(frame->menuBar(), ui::ID_FILE_MRU_FILE1);
  ASSERT_NE(first, nullptr);
  // Emitting aboutToShow runs the menu's refresh, which writes the recent-file texts before they
  // are read.
  emit qobject_cast<QMenu*>(first->parent())->aboutToShow();
  EXPECT_EQ(first->text().toStdString(), "1 " + path);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(qtui::FindCommandAction(frame->menuBar(), ui::ID_FILE_MRU_FILE1 + 1)->isVisible());

  // The list survives in the profile.
  app->ExitInstance();
  app.reset();
  Start();
  EXPECT_EQ(app->m_recentFiles.Entries(), std::vector<std::string>{path});
}

TEST_F(ShellTest, RecentFileItemsShowAnAmpersandInTheName) {
  CMainFrame* frame = Start();
  // The ampersand in this name checks how the menu text is escaped.
  const std::string path = StartPath("R&D.srl");
  WriteFile(path, QByteArray());
  ASSERT_NE(app->OpenDocumentFile(path), nullptr);
  QAction* first = qtui::FindCommandAction(frame->menuBar(), ui::ID_FILE_MRU_FILE1);
  ASSERT_NE(first, nullptr);
  emit qobject_cast<QMenu*>(first->parent())->aboutToShow();
  // Doubled, so the menu shows one "&" and underlines nothing.
  EXPECT_EQ(first->text().toStdString(), "1 " + StartPath("R&&D.srl"));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ui::ID_FILE_MRU_FILE1));
  EXPECT_EQ(g_pDoc->GetPathName(), path);
}

TEST_F(ShellTest, DroppedFilesAreOpenedInTurn) {
  CMainFrame* frame = Start();
  const std::string a = StartPath("a.srl");
  const std::string b = StartPath("b.srl");
  WriteFile(a, "x");
  WriteFile(b, "y");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
  // The frame must accept the drag-enter as a copy. Both URLs are then opened in the order given.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  EXPECT_EQ(Caption(frame), "Sorrelin - b.srl");
  // b.srl is opened last, so it names the caption and heads the recent list.
  EXPECT_EQ(app->m_recentFiles.Entries(), (std::vector<std::string>{b, a}));
}

TEST_F(ShellTest, ASecondStartRaisesTheRunningWindowAndEnds) {
  CMainFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  // Minimizing the frame makes the raise observable: the window only leaves the minimized state if
  // the running instance acted on the request.
  frame->showMinimized();
  ASSERT_TRUE(frame->isMinimized());

  // The second start's own file is not passed on or opened.
  const std::string path = StartPath("other.srl");
  WriteFile(path, "x");
  CSorrelinApp second;
  // A recent entry is placed in the shared profile before the second start. It survives that
  // instance's ExitInstance(1), so a start that yields to a running instance does not write its
  // list back.
  profile.WriteString("Recent File List", "File1", "/kept.srl");
  EXPECT_FALSE(second.InitInstance({QStringLiteral("zanthorp"), QString::fromStdString(path)}));
  EXPECT_EQ(second.m_pMainWnd, nullptr);
  second.ExitInstance(1);
  EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), "/kept.srl");
  // The raise request reaches the running instance through its event loop, so events must be
  // pumped until the window is restored.
  EXPECT_TRUE(SpinUntil([&] { return !frame->isMinimized(); }));
  // The caption and recent list are unchanged, which shows other.srl was neither passed on nor
  // opened.
  EXPECT_EQ(Caption(frame), "Zanthorp");
  EXPECT_TRUE(app->m_recentFiles.Entries().empty());
  EXPECT_EQ(g_pMainFrame, frame);

  // Once a document has named the caption, a further start still raises it.
  ui::router().Execute(ui::ID_FILE_NEW);
  frame->showMinimized();
  CSorrelinApp third;
  // By now the caption reads "Sorrelin - 無題" rather than the start-up title, and the raise must
  // still work.
  EXPECT_FALSE(third.InitInstance({QStringLiteral("zanthorp")}));
  EXPECT_TRUE(SpinUntil([&] { return !frame->isMinimized(); }));
}

TEST_F(ShellTest, ALockLeftByAFinishedInstanceIsTakenOver) {
  {
    // Leaving this block destroys both objects. The lock `gone` held must then be obtainable again
    // by `next`, in the same runtime folder under the same name.
    SingleInstance gone;
    ASSERT_TRUE(gone.Acquire(runtime.path(), QStringLiteral("probe")));
    SingleInstance blocked;
    EXPECT_FALSE(blocked.Acquire(runtime.path(), QStringLiteral("probe")));
  }
  SingleInstance next;
  EXPECT_TRUE(next.Acquire(runtime.path(), QStringLiteral("probe")));
  // Nobody listens under another name.
  EXPECT_FALSE(SingleInstance::RequestRaise(runtime.path(), QStringLiteral("nobody"), QStringLiteral("Zanthorp")));
}

TEST_F(ShellTest, StartUpRegistersTheDocumentTypeOnce) {
  Start();
  // Both files land under the sandbox data folder, because SetUp pointed XDG_DATA_HOME there.
  const QString desktop = data.filePath(QStringLiteral("applications/zanthorp.desktop"));
  const QString mime = data.filePath(QStringLiteral("mime/packages/zanthorp-sorrelin.xml"));
  QFile desktopFile(desktop);
  ASSERT_TRUE(desktopFile.open(QIODevice::ReadOnly));
  const QByteArray entry = desktopFile.readAll();
  EXPECT_TRUE(entry.contains("MimeType=application/x-sorrelin-document;"));
  // The Exec line must be exactly ExecLine for the running binary's path, with the trailing
  // newline proving nothing follows it on that line.
  EXPECT_TRUE(entry.contains("Exec=" + ShellRegistration::ExecLine(QCoreApplication::applicationFilePath()).toUtf8() + "\n"));
  QFile mimeFile(mime);
  ASSERT_TRUE(mimeFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(mimeFile.readAll().contains("<glob pattern=\"*.srl\"/>"));

  // A second registration leaves both files untouched.
  const QDateTime desktopTime = QFileInfo(desktop).lastModified();
  const QDateTime mimeTime = QFileInfo(mime).lastModified();
  EXPECT_TRUE(ShellRegistration::Register(data.path(), QCoreApplication::applicationFilePath()));
  EXPECT_EQ(QFileInfo(desktop).lastModified(), desktopTime);
  EXPECT_EQ(QFileInfo(mime).lastModified(), mimeTime);
}

// The path is quoted and followed by %f. `"`, `$` and `` ` `` each gain two backslashes, a
// backslash becomes four, and `%` becomes `%%`. For example, `/a"b` yields `"/a\\"b`: one round of
// escaping inside the quotes, then every backslash doubled again.
TEST(ShellRegistrationTest, ExecLineQuotesThePath) {
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/bin/zanthorp", R"("/usr/bin/zanthorp" %f)"},
      {"/opt/my apps/zanthorp", R"("/opt/my apps/zanthorp" %f)"},
      {R"(/a"b/$x`y)", R"("/a\\"b/\\$x\\`y" %f)"},
      {R"(/a\b)", R"("/a\\\\b" %f)"},
      {"/100%/z", R"("/100%%/z" %f)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShellRegistration::ExecLine(QString::fromUtf8(c.path)).toStdString(), c.exec) << c.path;
}

// The test is skipped when the toolkit's Japanese catalogue is missing, since there would be
// nothing to install.
TEST(ToolkitTranslationTest, StandardDialogsSpeakJapanese) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
    GTEST_SKIP() << "the toolkit's Japanese translation is not installed";
  {
    CSorrelinApp app;
    ASSERT_TRUE(app.InstallToolkitTranslation());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").toStdString(), "ファイル名(&N):");
  }
  // Gone with the application object.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}
