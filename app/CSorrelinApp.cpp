#include "app/CSorrelinApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTranslator>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/ShellRegistration.h"
#include "app/TerminationSignals.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/KitBinding.h"
#include "platform/qt/CDialog.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "platform/ui/Modal.h"
#include "res/ShellResources.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CProcessingDlg.h"
#include "views/CSorrelinView.h"

namespace {

CSorrelinApp* g_pCurrentApp = nullptr;

// The application icon: a photograph with a polygon cut out of it.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 16.0;
    p.setPen(QPen(QColor(60, 60, 60), u));
    p.setBrush(QColor(120, 170, 220));
    p.drawRect(QRectF(1 * u, 2 * u, 14 * u, 12 * u));
    p.setBrush(QColor(250, 210, 90));
    p.setPen(QPen(QColor(200, 30, 30), u, Qt::DashLine));
    const QPointF cut[] = {{4 * u, 11 * u}, {6 * u, 5 * u}, {11 * u, 4 * u}, {12 * u, 10 * u}};
    p.drawPolygon(cut, 4);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Closes every context menu and modal window open now as cancelled: a
// dialog's own cancel runs first, and one that stays open is ended with
// "cancel" all the same. Each one's loop ends once control is back in it.
void CancelModalWindows() {
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  QList<QPointer<QDialog>> dialogs;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal) dialogs.append(dialog);
  }
  for (const QPointer<QDialog>& dialog : dialogs) {
    if (!dialog || !dialog->isVisible()) continue;
    dialog->reject();
    if (!dialog || !dialog->isVisible()) continue;
    if (auto* own = qobject_cast<CDialog*>(dialog.data())) own->EndDialog(ui::IDCANCEL);
    else dialog->done(QDialog::Rejected);
  }
}

}  // namespace

CSorrelinApp::CSorrelinApp() {
  if (!g_pCurrentApp) g_pCurrentApp = this;
  BindCommand(ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  BindCommand(ui::ID_FILE_NEW, [this] { OnFileNew(); });
  BindCommand(ui::ID_FILE_OPEN, [this] { OnFileOpen(); });
  BindCommand(ui::ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  BindCommand(ui::ID_APP_EXIT, [this] { OnAppExit(); });
  BindCommandRange(ui::ID_FILE_MRU_FILE1, ui::ID_FILE_MRU_FILE1 + 3, [this](UINT id) {
    const std::size_t index = id - ui::ID_FILE_MRU_FILE1;
    const auto& entries = m_recentFiles.Entries();
    if (index < entries.size()) OpenDocumentFile(std::string(entries[index]));
  });
  BindUpdateRange(ui::ID_FILE_MRU_FILE1, ui::ID_FILE_MRU_FILE1 + 3,
                  [this](ui::CmdUI& cmd) { OnUpdateRecentFiles(cmd); });
}

CSorrelinApp::~CSorrelinApp() {
  delete m_pMainWnd;
  delete m_pDocument;
  if (g_pCurrentApp == this) g_pCurrentApp = nullptr;
}

CSorrelinApp* CSorrelinApp::Current() { return g_pCurrentApp; }

bool CSorrelinApp::InstallToolkitTranslation() {
  if (m_toolkitTranslation) return true;
  auto translation = std::make_unique<QTranslator>();
  if (!translation->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translation.get());
  m_toolkitTranslation = std::move(translation);
  return true;
}

BOOL CSorrelinApp::InitInstance(const QStringList& arguments) {
  // 1. Control containment and 3-D controls need nothing here.
  // 2. The application title.
  m_strAppTitle = res::kAppTitle;

  // 3, 4. One instance per executable name; a second start asks the running
  // one to come forward and ends.
  const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const QString runtime = SingleInstance::RuntimeFolder();
  if (!m_instance.Acquire(runtime, baseName)) {
    SingleInstance::RequestRaise(runtime, baseName, QString::fromUtf8(m_strAppTitle.c_str()));
    return FALSE;
  }
  m_instance.onRaiseRequest = [this](const QString& caption) { RaiseMainWindow(caption); };

  QApplication::setWindowIcon(ApplicationIcon());

  // 5. The start directory, the base of the help paths.
  m_strStartDir = QDir::currentPath().toStdString();

  // 6, 7. The profile lives under the company key; the recent-file list
  // holds four entries.
  m_recentFiles.ReadList();
  m_bRecentFilesLoaded = true;

  // 8. The single-document template is EnsureDocumentAndFrame.
  ui::router().SetApplication(this);

  // 9. The document type, registered at every start.
  ShellRegistration::Register(ShellRegistration::UserDataFolder(),
                              QCoreApplication::applicationFilePath());

  // 10. A new document, or the file named first on the command line.
  if (arguments.size() > 1) {
    if (!OpenDocumentFile(arguments.at(1).toStdString())) return FALSE;
  } else {
    OnFileNew();
    if (!m_pMainWnd) return FALSE;
  }

  // 11. Caption, maximised, dropped files accepted.
  m_pMainWnd->setWindowTitle(QString::fromUtf8(m_strAppTitle.c_str()));
  m_pMainWnd->setAcceptDrops(true);
  // Without a window manager a maximise request is not carried out, so the
  // frame is given the screen's available area first.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    m_pMainWnd->setGeometry(screen->availableGeometry());
  m_pMainWnd->showMaximized();
  m_pMainWnd->update();

  // 12. The image kit is loaded once frame, views and document exist.
  LoadIk5Libraries();

  // 13. Every command-line file is opened, the first one for a second time.
  for (int i = 1; i < arguments.size(); ++i) OpenDocumentFile(arguments.at(i).toStdString());
  return TRUE;
}

int CSorrelinApp::ExitInstance(int exitCode) {
  // The frame closes and the document is destroyed before the image kit is
  // unloaded; the recent-file list is written last.
  delete m_pMainWnd;
  m_pMainWnd = nullptr;
  delete m_pDocument;
  m_pDocument = nullptr;
  FreeIk5Libraries();
  // A start that ended before reading the list (a second instance) leaves
  // the running instance's list alone.
  if (m_bRecentFilesLoaded) m_recentFiles.WriteList();
  m_instance.StopListening();
  return exitCode;
}

int CSorrelinApp::Run() {
  termination::Listen(&CSorrelinApp::OnTerminationSignal);
  if (termination::Requested())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &CSorrelinApp::OnTerminationSignal, Qt::QueuedConnection);
  m_bRunning = true;
  const int exitCode = QApplication::exec();
  m_bRunning = false;
  return exitCode;
}

void CSorrelinApp::OnTerminationSignal() {
  ui::EndModalInteraction();
  if (g_pMainView && g_pMainView->m_pProcessingDlg && g_pMainView->m_pProcessingDlg->isVisible())
    g_pMainView->m_pProcessingDlg->OnAbort();
  CancelModalWindows();
  CSorrelinApp* app = Current();
  if (!app) {
    QCoreApplication::exit(0);
    return;
  }
  // During start-up the frame is not closed under InitInstance's feet; Run
  // closes it once the loop runs.
  if (!app->m_bRunning) return;
  // The frame's own rule defers the close while an operation runs or its
  // dialog keeps the frame disabled; with the dialogs cancelled that ends
  // soon. Without a frame nothing is left to wait for.
  if (app->m_pMainWnd) app->m_pMainWnd->close();
  else QCoreApplication::exit(0);
}

void CSorrelinApp::OnFrameClosed() {
  if (g_pMainView && g_pMainView->m_bCapturing) g_pMainView->StopCapture();
  // Closing one window may close or delete others.
  QList<QPointer<QWidget>> others;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != m_pMainWnd && window->isVisible()) others.append(window);
  for (const QPointer<QWidget>& window : others) {
    if (!window || !window->isVisible()) continue;
    // A window that refuses to close (the floating capture window while a
    // capture tick is at work) is hidden all the same.
    if (!window->close() && window) window->hide();
  }
  // The toolkit would keep the loop running for a window still shown
  // elsewhere; the program ends with its frame whatever is left. Outside
  // the loop (a start that is being set up or torn down) nothing is ended.
  if (m_bRunning) QCoreApplication::exit(0);
}

bool CSorrelinApp::EnsureDocumentAndFrame() {
  if (!m_pDocument) {
    m_pDocument = new CSorrelinDoc();
    ui::router().SetDocument(m_pDocument);
  }
  if (!m_pMainWnd) {
    auto* frame = new CMainFrame();
    if (!frame->LoadFrame()) {
      delete frame;
      return false;
    }
    m_pMainWnd = frame;
  }
  return true;
}

void CSorrelinApp::InitialUpdateViews() {
  if (g_pMainView) g_pMainView->OnInitialUpdate();
  if (g_pCenterView) g_pCenterView->OnInitialUpdate();
  if (g_pDKPView) g_pDKPView->OnInitialUpdate();
}

void CSorrelinApp::OnFileNew() {
  if (!EnsureDocumentAndFrame()) return;
  if (!m_pDocument->OnNewDocument()) return;
  m_pMainWnd->OnUpdateFrameTitle(m_pDocument->GetTitle());
  InitialUpdateViews();
}

CSorrelinDoc* CSorrelinApp::OpenDocumentFile(const std::string& path) {
  if (!EnsureDocumentAndFrame()) return nullptr;
  const std::string fullPath = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  if (!m_pDocument->OnOpenDocument(fullPath)) {
    ui::host().MessageBox("ファイルを開けませんでした。", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return nullptr;
  }
  m_pDocument->SetPathName(fullPath);
  m_recentFiles.Add(fullPath);
  m_pMainWnd->OnUpdateFrameTitle(m_pDocument->GetTitle());
  InitialUpdateViews();
  return m_pDocument;
}

void CSorrelinApp::OnFileOpen() {
  // The document type's filter, then all files.
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.filter = "Sorrel ﾌｧｲﾙ (*.srl)|*.srl|すべてのファイル (*.*)|*.*||";
  request.flags = ui::kFileMustExist | ui::kHideReadOnly;
  if (ui::ChooseFile(request) != ui::IDOK) return;
  OpenDocumentFile(request.path);
}

void CSorrelinApp::OnFilePrintSetup() {
  QPrinter printer;
  QPageSetupDialog dialog(&printer, m_pMainWnd);
  dialog.exec();
}

void CSorrelinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->close();
}

void CSorrelinApp::OnAppAbout() {
  CAboutDlg dialog(m_pMainWnd);
  dialog.DoModal();
}

void CSorrelinApp::OnUpdateRecentFiles(ui::CmdUI& cmd) {
  const std::size_t index = cmd.m_nID - ui::ID_FILE_MRU_FILE1;
  const auto& entries = m_recentFiles.Entries();
  cmd.Enable(index < entries.size());
  if (index >= entries.size()) return;
  // A menu text takes "&" as the mark of a mnemonic; the path shows it as
  // written.
  std::string path;
  for (const char c : entries[index]) {
    path += c;
    if (c == '&') path += '&';
  }
  cmd.SetText(std::to_string(index + 1) + " " + path);
}

// The request comes over this executable's own socket, so it always means
// this window: it is raised whatever document name the caption shows by now.
void CSorrelinApp::RaiseMainWindow(const QString& /*caption*/) {
  if (!m_pMainWnd) return;
  if (m_pMainWnd->isMinimized()) m_pMainWnd->showMaximized();
  m_pMainWnd->raise();
  m_pMainWnd->activateWindow();
}
