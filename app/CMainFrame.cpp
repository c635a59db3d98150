/*
 * Builds and runs the main window: LoadFrame calls PreCreateWindow and then OnCreate, which lays
 * out the views by the stored "split_type", adds the toolbar, status bar, history bar, menus and
 * accelerators, and only then hands the frame to the command router and host as the progress sink.
 * Command handlers are bound once in the constructor and their enable and check states are
 * refreshed through BindUpdate callbacks. The status bar shows host progress, holding the values
 * in m_progressModel and mirroring them to the widget. The history list keeps two vectors in step
 * with its lines: m_headLines for the lines at the top, and m_stepHasLine for the undo steps below
 * them.
 */
#include "app/CMainFrame.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/CSorrelinApp.h"
#include "model/document/CSorrelinDoc.h"
#include "platform/core/Paths.h"
#include "platform/qt/CDialog.h"
#include "platform/qt/CommandUi.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/ShellResources.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

// Set by the constructor and cleared by the destructor only while it still points at that frame.
CMainFrame* g_pMainFrame = nullptr;
// Nonzero until resizeEvent has run once; while it is set, neither resizeEvent nor eventFilter
// refits the history list.
BYTE g_bSkipFirstFrameSize = 1;

namespace {

constexpr const char* kFrameSection = "frame";

// The stored layout, 12 or 13; 0 when the stored value names neither.
int StoredSplitType() {
  // A missing key reads as 12, so only a stored value other than 12 or 13 gives 0.
  const int splitType = ui::GetProfileInt(kFrameSection, "split_type", 12);
  return splitType == 12 || splitType == 13 ? splitType : 0;
}

// The dialog font of the bars.

// Places a bar's control where its template puts it.
void PlaceControl(QWidget* control, const res::DialogTemplate& tpl, UINT id) {
  // The loop does not stop at the first match, so the last control with this id sets the geometry;
  // with no match the control keeps its current geometry.
  for (const res::Control& c : tpl.controls) {
    if (c.id != int(id)) continue;
    // The template's rectangle is in dialog units and is turned into pixels here.
    const CRect r = ui::DluRectToPixels(c.rect.x, c.rect.y, c.rect.cx, c.rect.cy);
    control->setGeometry(r.left, r.top, r.Width(), r.Height());
  }
}

// Passing the explicit size converts every byte of the string, embedded nulls included, with no
// search for a terminator.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A dialog bar has no caption: its dock gets an empty title bar.
QWidget* NoTitleBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  // A zero-size widget set as the title bar widget replaces the dock's default caption, so nothing
  // is drawn above the page.
  bar->setFixedSize(0, 0);
  return bar;
}

// Toolbar glyphs, 16 x 15 pixels.
QIcon ToolbarIcon(int which) {
  QPixmap pixmap(16, 15);
  // The transparent fill leaves every pixel that is not drawn showing the toolbar behind it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (which) {
    case 0:  // open image: a folder
      p.setPen(QColor(128, 96, 0));
      p.setBrush(QColor(255, 208, 64));
      p.drawRect(1, 4, 13, 9);
      p.drawRect(1, 2, 5, 2);
      break;
    case 1:  // cut out: scissors
      p.setPen(QPen(QColor(0, 0, 0), 1));
      p.drawLine(3, 1, 11, 10);
      p.drawLine(12, 1, 4, 10);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(1, 10, 4, 4);
      p.drawEllipse(10, 10, 4, 4);
      break;
    // Every index above 1 gets this glyph.
    default:  // usage: a question mark on a book
      p.setPen(QColor(0, 0, 128));
      p.setBrush(QColor(224, 232, 255));
      p.drawRect(2, 1, 11, 13);
      p.drawText(QRect(2, 1, 12, 14), Qt::AlignCenter, QStringLiteral("?"));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame() {
  m_nComposeDirection = 0;
  // The rest of the program reaches the frame through this pointer from here on, even before
  // LoadFrame has run.
  g_pMainFrame = this;
  setAcceptDrops(true);
  BindCommands();
}

CMainFrame::~CMainFrame() {
  // The widgets destroyed after this body move the focus; the frame part of
  // this object is gone by then and must not hear of it.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // The host is cleared only while it still points at this frame, so a newer frame that took it
  // over keeps its registration.
  if (auto* qtHost = dynamic_cast<qtui::QtHost*>(ui::InstalledHost()); qtHost && qtHost->FrameWindow() == this) {
    qtHost->SetProgressSink(nullptr);
    qtHost->SetFrameWindow(nullptr);
  }
  // The router drops its pointer to a view that is about to be destroyed along with the frame.
  if (m_pActiveView) ui::router().SetActiveView(nullptr);
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::LoadFrame() {
  if (!PreCreateWindow()) return FALSE;
  // The client area and bars are built before the frame is handed to the router and host, so host
  // progress calls made after that find m_progress and the labels in place.
  if (OnCreate() == -1) return FALSE;
  ui::router().SetFrame(this);
  // In the running program the host's progress and frame calls reach this
  // frame.
  if (auto* qtHost = dynamic_cast<qtui::QtHost*>(ui::InstalledHost())) {
    qtHost->SetProgressSink(this);
    qtHost->SetFrameWindow(this);
  }
  // Connected last, once the views exist; OnFocusChanged then tracks the active view from each
  // focus change.
  connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
  return TRUE;
}

BOOL CMainFrame::PreCreateWindow() {
  // The title is the text before the first newline of the document type string; when there is no
  // newline, find returns npos and substr keeps the whole string.
  const auto pos = std::string(res::kDocumentType).find('\n');
  m_strTitle = std::string(res::kDocumentType).substr(0, pos);
  setWindowFlags(Qt::Window);
  m_bFullScreen = 0;
  return TRUE;
}

CMainFrame::PaneSizes CMainFrame::InitialPaneSizes(int desktopWidth, int desktopHeight, int splitType) {
  // For a 1024 x 768 desktop, w = (1024 - 10) / 2 = 507 and h = 384 - 52 = 332, so layout 12 gives
  // {507, 332} and layout 13 gives {507, 253}.
  const int w = (desktopWidth - 10) / 2;
  const int h = desktopHeight / 2 - 52;
  return splitType == 13 ? PaneSizes{w, w / 2} : PaneSizes{w, h};
}

BOOL CMainFrame::OnCreateClient() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, the pane sizes are computed for a 1024 x 768 desktop.
  const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  int splitType = StoredSplitType();
  if (splitType == 0) {
    // A stored value that names no layout would otherwise stop every start;
    // the user is told and gets the default layout.
    ui::host().MessageBox("ウィンドウの分割に失敗", ui::MB_OK);
    splitType = 12;
  }
  m_nSplitType = splitType;
  // The layout is read only here, at creation, so OnSplitLeft1Right2 and OnSplitThree take effect
  // only at the next start.
  const PaneSizes sizes = InitialPaneSizes(desktop.width(), desktop.height(), splitType);

  // Layout 13 puts three panes side by side in this splitter; layout 12 puts the main view on the
  // left and a vertical splitter on the right.
  m_wndSplitter = new QSplitter(Qt::Horizontal, this);
  m_wndSplitter->setObjectName(QStringLiteral("AFX_IDW_PANE_FIRST"));
  auto* mainView = new CSorrelinView(m_wndSplitter);
  m_wndSplitter->addWidget(mainView);
  if (splitType == 13) {
    m_wndSplitter->addWidget(new CCenterView(m_wndSplitter));
    m_wndSplitter->addWidget(new CDKPView(m_wndSplitter));
    // The last pane takes what the first two leave, as its initial size is 0.
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 0);
    m_wndSplitter->setStretchFactor(2, 1);
    m_wndSplitter->setSizes({sizes.mainWidth, sizes.secondSize, 1});
  } else {
    m_wndSplitter2 = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_wndSplitter2->addWidget(new CCenterView(m_wndSplitter2));
    // In layout 12 the right column holds the center view above the other view; its top pane gets
    // secondSize and the bottom pane stretches.
    m_wndSplitter2->addWidget(new CDKPView(m_wndSplitter2));
    m_wndSplitter->addWidget(m_wndSplitter2);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter2->setStretchFactor(0, 0);
    m_wndSplitter2->setStretchFactor(1, 1);
    // The 1 given to the stretching pane is a placeholder; that pane takes whatever width the main
    // view leaves.
    m_wndSplitter->setSizes({sizes.mainWidth, 1});
    m_wndSplitter2->setSizes({sizes.secondSize, 1});
  }
  setCentralWidget(m_wndSplitter);
  // The main view is active before any focus change has happened, so pane switching and routed
  // commands have a target from the start.
  SetActiveView(mainView);
  return TRUE;
}

int CMainFrame::OnCreate() {
  if (!OnCreateClient()) return -1;
  CreateToolBar();
  CreateStatusBar();
  CreateHistoryBar();
  CreateMenuAndAccelerators();
  // The bottom dock area takes both bottom corners, so the status bar runs under the left history
  // bar across the whole width.
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

  const std::string reBar = ui::GetProfileString(kFrameSection, "re_bar", "TRUE");
  const std::string dlgBar = ui::GetProfileString(kFrameSection, "dlg_bar", "TRUE");
  (void)ui::GetProfileString(kFrameSection, "right_bar", "TRUE");
  // Only the exact value "HIDE" hides a bar; any other stored value leaves it shown.
  if (reBar == "HIDE") m_wndReBar->hide();
  if (dlgBar == "HIDE") m_wndStatusBar->hide();
  // The history bar starts hidden; it is shown only by its view command.
  m_wndHistoryBar->hide();
  return 0;
}

void CMainFrame::CreateToolBar() {
  m_wndReBar = new QToolBar(QStringLiteral("AFX_IDW_REBAR"), this);
  m_wndReBar->setObjectName(QStringLiteral("AFX_IDW_REBAR"));
  m_wndReBar->setMovable(true);  // the band's gripper
  m_wndReBar->setFloatable(false);
  m_wndReBar->setAllowedAreas(Qt::TopToolBarArea);

  m_wndToolBar = new QToolBar(QStringLiteral("AFX_IDW_TOOLBAR"), m_wndReBar);
  m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
  m_wndToolBar->setIconSize(QSize(16, 15));
  m_wndToolBar->setMovable(false);
  qtui::FillToolBar(m_wndToolBar, res::kMainToolbar);
  // The glyph index advances only for entries with a nonzero id, and it advances even when no
  // action is found, so glyphs 0, 1 and 2 follow the order of the buttons in res::kMainToolbar.
  int icon = 0;
  for (const res::ToolbarButton& button : res::kMainToolbar) {
    if (button.id == 0) continue;
    if (QAction* action = qtui::FindCommandAction(m_wndToolBar, button.id)) action->setIcon(ToolbarIcon(icon));
    ++icon;
  }
  m_wndReBar->addWidget(m_wndToolBar);
  addToolBar(Qt::TopToolBarArea, m_wndReBar);
}

void CMainFrame::CreateMenuAndAccelerators() {
  qtui::BuildMenuBar(menuBar(), res::kMainMenu);
  // The recent-file items beyond the listed files stay out of the menu; with
  // no file listed the first one shows its placeholder text, disabled.
  if (QAction* first = qtui::FindCommandAction(menuBar(), ui::ID_FILE_MRU_FILE1)) {
    if (QMenu* fileMenu = qobject_cast<QMenu*>(first->parent())) {
      connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        const CSorrelinApp* app = CSorrelinApp::Current();
        const int listed = app ? int(app->m_recentFiles.Entries().size()) : 0;
        // Four recent-file slots are handled. For example, with 2 files listed, slots 0 and 1 are
        // shown and slots 2 and 3 are hidden.
        for (int i = 0; i < 4; ++i) {
          if (QAction* a = qtui::FindCommandAction(menuBar(), ui::ID_FILE_MRU_FILE1 + i))
            a->setVisible(i == 0 || i < listed);
        }
        if (listed == 0) {
          if (QAction* a = qtui::FindCommandAction(menuBar(), ui::ID_FILE_MRU_FILE1))
            a->setText(QStringLiteral("最近使ったファイル"));
        }
      });
    }
  }
  qtui::InstallAccelerators(this, res::kMainAccelerators);
  // Both the toolbar and the frame are handed to m_updater, so the BindUpdate callbacks can reach
  // toolbar buttons as well as menu items.
  m_updater.Watch(m_wndToolBar);
  m_updater.Watch(this);
}

namespace {

// A dialog bar: a dock without caption or dock features, holding one page
// in the dialog font that its template's controls are placed on.
QDockWidget* MakeDialogBar(QMainWindow* frame, const char* name, Qt::DockWidgetArea area, QWidget*& page) {
  auto* dock = new QDockWidget(frame);
  dock->setObjectName(QString::fromLatin1(name));
  dock->setTitleBarWidget(NoTitleBar(dock));
  // Without dock features the bar cannot be closed, moved or floated by the user; only the frame's
  // commands show or hide it.
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setAllowedAreas(area);
  // The page is returned through the reference parameter so that the caller can size it and place
  // controls on it.
  page = new QWidget(dock);
  page->setFont(DialogFont(9));
  dock->setWidget(page);
  return dock;
}

}  // namespace

void CMainFrame::CreateStatusBar() {
  QWidget* bar = nullptr;
  m_wndStatusBar = MakeDialogBar(this, "AFX_IDW_DIALOGBAR_STATUS", Qt::BottomDockWidgetArea, bar);
  // Docked at the bottom, the bar keeps its template's height and stretches
  // along the edge.
  bar->setFixedHeight(ui::DluToPixelsY(res::kStatusBarTemplate.rect.cy));
  bar->setMinimumWidth(0);

  // The position text lies under the progress bar, so it is made first.
  m_positionText = new QLabel(bar);
  PlaceControl(m_positionText, res::kStatusBarTemplate, res::IDC_POSITION_TEXT);
  m_progress = new QProgressBar(bar);
  PlaceControl(m_progress, res::kStatusBarTemplate, res::IDC_PROGRESS);
  m_progress->setTextVisible(false);
  // The widget starts from the model's range and position, so any values set before the widget
  // existed are not lost.
  m_progress->setRange(m_progressModel.Low(), m_progressModel.High());
  m_progress->setValue(m_progressModel.Pos());
  m_progress->hide();
  m_operationText = new QLabel(bar);
  PlaceControl(m_operationText, res::kStatusBarTemplate, res::IDC_OPERATION_TEXT);
  m_operationText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_positionText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  addDockWidget(Qt::BottomDockWidgetArea, m_wndStatusBar);
}

void CMainFrame::CreateHistoryBar() {
  QWidget* bar = nullptr;
  m_wndHistoryBar = MakeDialogBar(this, "AFX_IDW_DIALOGBAR_HISTORY", Qt::LeftDockWidgetArea, bar);
  // Docked at the left, the bar keeps its template's width.
  bar->setFixedWidth(ui::DluToPixelsX(res::kHistoryBarTemplate.rect.cx));
  // A page without a layout reports no minimum height; one pixel keeps the
  // dock's own minimum valid.
  bar->setMinimumHeight(1);
  m_historyList = new QListWidget(bar);
  m_historyList->setObjectName(QStringLiteral("IDC_HISTORY_LIST"));
  PlaceControl(m_historyList, res::kHistoryBarTemplate, res::IDC_HISTORY_LIST);
  m_historyList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_historyList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Shows its lines and selection but takes no input.
  m_historyList->setEnabled(false);
  connect(m_historyList, &QListWidget::itemDoubleClicked, this, [this] { OnHistoryDblClk(); });
  // The filter on the page lets eventFilter see the page's own resize events.
  bar->installEventFilter(this);
  addDockWidget(Qt::LeftDockWidgetArea, m_wndHistoryBar);
}

void CMainFrame::BindCommands() {
  BindCommand(res::ID_SETTING_SPLIT_LEFT1_RIGHT2, [this] { OnSplitLeft1Right2(); });
  BindUpdate(res::ID_SETTING_SPLIT_LEFT1_RIGHT2, [](ui::CmdUI& cmd) {
    // A stored value that names no layout starts the default one, 12.
    cmd.SetCheck(StoredSplitType() != 13);
  });
  BindCommand(res::ID_SETTING_SPLIT_THREE, [this] { OnSplitThree(); });
  BindUpdate(res::ID_SETTING_SPLIT_THREE, [](ui::CmdUI& cmd) {
    cmd.SetCheck(StoredSplitType() == 13);
  });
  BindCommand(res::ID_HELP_USAGE, [this] { OnHelpUsage(); });
  BindUpdate(res::ID_HELP_USAGE, [this](ui::CmdUI& cmd) { OnUpdateNotBusy(cmd); });
  BindUpdate(ui::ID_APP_ABOUT, [this](ui::CmdUI& cmd) { OnUpdateNotBusy(cmd); });
  // Exit is disabled only while the document is busy; unlike About and Usage, a running capture
  // does not disable it.
  BindUpdate(ui::ID_APP_EXIT, [](ui::CmdUI& cmd) { cmd.Enable(!(g_pDoc && g_pDoc->m_bBusy)); });
  BindCommand(res::ID_HELP_MANUAL, [this] { OnHelpManual(); });
  BindCommand(res::ID_HELP_AUTHOR_PAGE, [this] { OnAuthorPage(); });
  BindCommand(res::ID_HELP_HOME_PAGE, [this] { OnHomePage(); });
  BindCommand(res::ID_FILE_LAUNCH_DRAW, [this] { OnLaunchDraw(); });
  BindCommand(res::ID_VIEW_FULL_SCREEN, [this] { OnViewFullScreen(); });
  BindUpdate(res::ID_VIEW_FULL_SCREEN, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_bFullScreen == 1); });
  BindCommand(res::ID_VIEW_TOOLBAR_SHOW, [this] { OnViewToolBar(); });
  BindUpdate(res::ID_VIEW_TOOLBAR_SHOW, [this](ui::CmdUI& cmd) { cmd.SetCheck(!m_wndReBar->isHidden()); });
  BindCommand(res::ID_VIEW_STATUSBAR_SHOW, [this] { OnViewStatusBar(); });
  BindUpdate(res::ID_VIEW_STATUSBAR_SHOW,
             [this](ui::CmdUI& cmd) { cmd.SetCheck(!m_wndStatusBar->isHidden()); });
  BindCommand(res::ID_VIEW_HISTORY_SHOW, [this] { OnViewHistoryList(); });
  BindUpdate(res::ID_VIEW_HISTORY_SHOW,
             [this](ui::CmdUI& cmd) { cmd.SetCheck(!m_wndHistoryBar->isHidden()); });
  // Tool i is bound to direction i + 1, so the nine tools set directions 1 to 9; 0, the value set
  // by the constructor, means that no tool is checked.
  for (int i = 0; i < 9; ++i) {
    const int direction = i + 1;
    BindCommand(res::kComposeToolIds[i], [this, direction] { OnComposeDirection(direction); });
    BindUpdate(res::kComposeToolIds[i],
               [this, direction](ui::CmdUI& cmd) { UpdateComposeDirectionUI(cmd, direction); });
  }
  BindCommand(ui::ID_NEXT_PANE, [this] { OnNextPane(false); });
  BindCommand(ui::ID_PREV_PANE, [this] { OnNextPane(true); });
}

void CMainFrame::OnUpdateFrameTitle(const std::string& documentTitle) {
  // For example, a frame title "A" and a document title "b" give the caption "A - b".
  setWindowTitle(FromUtf8(m_strTitle + " - " + documentTitle));
}

// ---- commands

void CMainFrame::OnSplitLeft1Right2() {
  // Only the stored setting changes here; the message tells the user that the new layout applies
  // at the next start.
  ui::WriteProfileInt(kFrameSection, "split_type", 12);
  ui::host().MessageBox("Window分割の設定は、次回Zanthorpを起動したときに適用されます。", ui::MB_OK);
}

void CMainFrame::OnSplitThree() {
  ui::WriteProfileInt(kFrameSection, "split_type", 13);
  ui::host().MessageBox("Window分割の設定は、次回Zanthorpを起動したときに適用されます。", ui::MB_OK);
}

void CMainFrame::OpenWithShell(const std::string& target, bool isLocalFile, const char* failure) {
  // The failure text is copied into a string that the lambdas capture by value, so the callbacks
  // can run after the call has returned without depending on the caller's pointer.
  const std::string message = failure;
  const auto tell = [message] { ui::host().MessageBox(message, ui::MB_OK); };
  const QString text = FromUtf8(target);
  // A local file that does not exist is reported at once, without starting any opener.
  if (isLocalFile && !QFileInfo::exists(text)) {
    tell();
    return;
  }
  const QUrl url = isLocalFile ? QUrl::fromLocalFile(text) : QUrl(text);
  // The desktop's opener finds no browser or handler only after it has
  // started, and says so only by its exit code, which the toolkit's own
  // call never looks at: it is run here and its end is watched.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // Without the opener on the path, only the toolkit's own call is left, and it is reported only
    // if that call itself fails.
    if (!QDesktopServices::openUrl(url)) tell();
    return;
  }
  // Owned by the application, not the frame: an opener still waiting for
  // the browser it started is stopped only as the program ends, and reports
  // nothing once the message loop has ended.
  QCoreApplication* application = QCoreApplication::instance();
  auto* process = new QProcess(application);
  // At quit, every connection of the process is dropped, so neither handler can show a message box
  // once the program is ending.
  QObject::connect(application, &QCoreApplication::aboutToQuit, process,
                   [process] { QObject::disconnect(process, nullptr, nullptr, nullptr); });
  process->setProgram(opener);
  // A local file is passed as a plain path and an address in its fully encoded form.
  process->setArguments({isLocalFile ? text : url.toString(QUrl::FullyEncoded)});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, [process, tell](int exitCode, QProcess::ExitStatus status) {
    process->deleteLater();
    // A crash and a nonzero exit code are both reported as failures.
    if (status != QProcess::NormalExit || exitCode != 0) tell();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
    // Only a failure to start is handled here; the other errors are left to the finished handler.
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    tell();
  });
  process->start();
}

namespace {
std::string StartDirectory() {
  const CSorrelinApp* app = CSorrelinApp::Current();
  // Without an application object, the start directory is the empty string.
  return app ? app->m_strStartDir : std::string();
}
}  // namespace

// A help file is looked up under the start directory first; when the program
// was started from elsewhere, the copy installed beside the program's own
// folder is opened instead.
std::string CMainFrame::HelpFilePath(const char* relative) {
  const std::string underStart = JoinPath(StartDirectory(), relative);
  if (QFileInfo::exists(FromUtf8(underStart))) return underStart;
  const std::string installed =
      JoinPath(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath().toStdString(),
               relative);
  // When neither copy exists, the path under the start directory is still returned, so
  // OpenWithShell reports the missing file.
  return QFileInfo::exists(FromUtf8(installed)) ? installed : underStart;
}

void CMainFrame::OnHelpUsage() {
  // A busy document makes the command do nothing, matching the disabled state set by
  // OnUpdateNotBusy.
  if (g_pDoc && g_pDoc->m_bBusy) return;
  OpenWithShell(HelpFilePath(res::kUsagePage), true, "説明用ファイルを開けませんでした。");
}

void CMainFrame::OnHelpManual() {
  OpenWithShell(HelpFilePath(res::kManualPage), true, "マニュアルを起動できません。");
}

void CMainFrame::OnLaunchDraw() {
  // The companion program is installed beside this program's executable.
  const QString program =
      QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(res::kDrawProgram);
  const QFileInfo info(program);
  // The program is started only when it is a regular, executable file; a failure in that check or
  // in startDetached shows the same message.
  if (!info.isFile() || !info.isExecutable() || !QProcess::startDetached(program, {}))
    ui::host().MessageBox("ドローを起動できません。", ui::MB_OK);
}

void CMainFrame::OnHomePage() {
  OpenWithShell(res::kHomePageUrl, false, "開けません。");
}

void CMainFrame::OnAuthorPage() {
  // The browser is opened only after the user answers Yes to the prompt.
  if (ui::host().MessageBox("作者のホームページに接続します。\nインターネットに接続してもよろしいですか？",
                            ui::MB_YESNO) != ui::IDYES)
    return;
  // A page that cannot be opened is reported as the home page's is.
  OpenWithShell(res::kAuthorPageUrl, false, "開けません。");
}

void CMainFrame::OnViewFullScreen() {
  // Full screen is the maximised frame without caption and sizing border;
  // menus and bars stay.
  setWindowFlag(Qt::FramelessWindowHint, m_bFullScreen == 0);
  m_bFullScreen = !m_bFullScreen;
  // Changing the window flags hides a top-level widget, so the frame is shown again, maximised.
  hide();
  showMaximized();
  show();
}

void CMainFrame::ToggleBar(QWidget* bar, const char* key) {
  const bool visible = !bar->isHidden();
  bar->setVisible(!visible);
  // The stored state is the new state: a bar that was visible is now hidden and is stored as
  // "HIDE".
  ui::WriteProfileString(kFrameSection, key, visible ? "HIDE" : "SHOW");
}

void CMainFrame::OnViewToolBar() { ToggleBar(m_wndReBar, "re_bar"); }
void CMainFrame::OnViewStatusBar() { ToggleBar(m_wndStatusBar, "dlg_bar"); }
void CMainFrame::OnViewHistoryList() { ToggleBar(m_wndHistoryBar, "right_bar"); }

void CMainFrame::OnComposeDirection(int direction) { m_nComposeDirection = direction; }

void CMainFrame::UpdateComposeDirectionUI(ui::CmdUI& cmd, int direction) const {
  // The tools are enabled only while the document is in compose mode, and a tool is checked when
  // its direction is the current one.
  cmd.Enable(g_pDoc && g_pDoc->m_bComposeMode);
  cmd.SetCheck(m_nComposeDirection == direction);
}

void CMainFrame::OnUpdateNotBusy(ui::CmdUI& cmd) const {
  const bool capturing = g_pMainView && g_pMainView->m_bCapturing;
  const bool busy = g_pDoc && g_pDoc->m_bBusy;
  // The command is disabled while the main view is capturing or the document is busy, and enabled
  // when either global is null.
  cmd.Enable(!capturing && !busy);
}

void CMainFrame::SetActiveView(ViewPane* view) {
  m_pActiveView = view;
  ui::router().SetActiveView(view);
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now) {
  // The walk stops at the nearest ViewPane above the widget that got focus; a view in another
  // window is ignored and ends the walk.
  for (QWidget* w = now; w; w = w->parentWidget()) {
    if (auto* view = dynamic_cast<ViewPane*>(w)) {
      if (view->window() == this) SetActiveView(view);
      return;
    }
  }
}

void CMainFrame::OnNextPane(bool previous) {
  if (!m_pActiveView) return;
  // Pane switching works only when the active view sits directly in a splitter.
  auto* splitter = qobject_cast<QSplitter*>(m_pActiveView->parentWidget());
  if (!splitter) return;
  const int count = splitter->count();
  const int index = splitter->indexOf(m_pActiveView);
  // Adding count - 1 steps back by one with wraparound. For example, with 3 panes and index 0,
  // previous gives (0 + 2) % 3 = 2 and next gives 1.
  QWidget* next = splitter->widget((index + (previous ? count - 1 : 1)) % count);
  // A pane that is itself a splitter passes the focus to its first or last
  // view.
  while (auto* inner = qobject_cast<QSplitter*>(next))
    next = inner->widget(previous ? inner->count() - 1 : 0);
  if (auto* view = dynamic_cast<ViewPane*>(next)) {
    SetActiveView(view);
    view->setFocus(Qt::OtherFocusReason);
  }
}

// ---- frame events

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The first size event is skipped and the flag is cleared after it; every later frame resize
  // refits the history list.
  if (!g_bSkipFirstFrameSize) ResizeHistoryList();
  g_bSkipFirstFrameSize = 0;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // A hidden bar is laid out with no height; the frame's size messages fit
  // the list to that, so the bar fits it again once it is shown and sized.
  if (event->type() == QEvent::Resize && m_wndHistoryBar && watched == m_wndHistoryBar->widget() &&
      !g_bSkipFirstFrameSize && m_wndHistoryBar->isVisible())
    ResizeHistoryList();
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ResizeHistoryList() {
  if (!m_historyList || !m_wndHistoryBar) return;
  QWidget* bar = m_wndHistoryBar->widget();
  // The list is kept 3 pixels narrower than the page, clamped to 0 for a narrower page, and it
  // fills the page's height.
  m_historyList->setGeometry(0, 0, std::max(0, bar->width() - 3), bar->height());
  m_historyList->update();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // While a long operation runs (the document is busy or the frame is
  // disabled for an effect), closing waits until it has ended. A running
  // capture test loop is told to stop and is waited for the same way.
  if (g_pDoc && g_pDoc->m_nTestLoopDepth > 0) g_pDoc->m_bTestStopped = 1;
  if ((g_pDoc && (g_pDoc->m_bBusy || g_pDoc->m_nTestLoopDepth > 0)) || !isEnabled()) {
    event->ignore();
    if (!m_closeRetry) {
      // One timer is made and reused for every deferred close; it polls every 100 ms and, once
      // nothing is running, stops and calls close(), which runs this handler again.
      m_closeRetry = new QTimer(this);
      m_closeRetry->setInterval(100);
      connect(m_closeRetry, &QTimer::timeout, this, [this] {
        if ((g_pDoc && (g_pDoc->m_bBusy || g_pDoc->m_nTestLoopDepth > 0)) || !isEnabled()) return;
        m_closeRetry->stop();
        close();
      });
    }
    m_closeRetry->start();
    return;
  }
  event->accept();
  // The program ends with its frame, whatever other windows are open.
  if (CSorrelinApp* app = CSorrelinApp::Current()) app->OnFrameClosed();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted, so dropEvent sees nothing else.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  CSorrelinApp* app = CSorrelinApp::Current();
  if (!app) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Dropped URLs that are not local files are skipped, and each local file is opened in turn.
    if (url.isLocalFile()) app->OpenDocumentFile(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
}

// ---- progress and status

void CMainFrame::SetProgressRange(int low, int high) {
  m_progressModel.SetRange(low, high);
  // The widget's maximum is raised to at least low, so a range given high to low still gives the
  // progress bar a valid range, while the model keeps the range as it was given.
  m_progress->setRange(low, std::max(low, high));
  // The value shown is the model's position after the change, not the one passed in.
  m_progress->setValue(m_progressModel.Pos());
}

void CMainFrame::SetProgressPos(int position) {
  m_progressModel.SetPos(position);
  m_progress->setValue(m_progressModel.Pos());
}

int CMainFrame::GetProgressPos() { return m_progressModel.Pos(); }

void CMainFrame::SetOperationText(const std::string& text) { m_operationText->setText(FromUtf8(text)); }

void CMainFrame::ShowProgress() {
  // The position text lies under the progress bar, so it is cleared while progress is shown.
  m_positionText->clear();
  m_operationText->show();
  m_progress->show();
}

bool CMainFrame::IsProgressVisible() { return m_progress->isVisible(); }

void CMainFrame::ShowTilePosition() {
  const int rows = g_pDoc ? g_pDoc->m_nTileRows : 0;
  const int col = g_pDKPView ? g_pDKPView->m_nTileCol : 0;
  const int row = g_pDKPView ? g_pDKPView->m_nTileRow : 0;
  // The y value counts rows from the bottom. For example, with 10 rows, row 0 shows as y=9; when
  // the document is missing, rows is 0.
  m_positionText->setText(QStringLiteral("x=%1 , y=%2").arg(col).arg(rows - 1 - row));
}

// ---- history list

void CMainFrame::InsertHistoryItem(const std::string& text, int index) {
  const int count = m_historyList->count();
  // Any index other than -1 or 0 to count is ignored; -1 appends at the end.
  if (index < -1 || index > count) return;
  if (index == -1) index = count;
  m_historyList->insertItem(index, FromUtf8(text));
  // A line inserted within the top lines becomes an information line (-1) there; a line inserted
  // at or below HeadLineCount() is tracked in neither vector.
  if (index < HeadLineCount()) m_headLines.insert(m_headLines.begin() + index, -1);
}

void CMainFrame::SetHistoryCurSel(int index) {
  if (index == -1) {
    m_historyList->setCurrentRow(-1);
    m_historyList->clearSelection();
    return;
  }
  if (index < 0 || index >= m_historyList->count()) return;
  m_historyList->setCurrentRow(index);
}

void CMainFrame::DeleteHistoryItem(int index) {
  if (index < 0 || index >= m_historyList->count()) return;
  // A step whose line goes keeps its number, without a line.
  const int step = HistoryStepOfLine(index);
  if (step >= 0) m_stepHasLine[step] = false;
  delete m_historyList->takeItem(index);
  if (index < HeadLineCount()) m_headLines.erase(m_headLines.begin() + index);
}

void CMainFrame::AddHistoryText(std::string text) {
  // Text added at the top is tracked as an information line, -1, so it moves every step line down
  // by one without changing any step number.
  m_historyList->insertItem(0, FromUtf8(text));
  m_headLines.insert(m_headLines.begin(), -1);
}

int CMainFrame::HistoryLineOfEntry(int n) const {
  // A negative n never matches, so the -1 of the information lines is never returned as an entry's
  // line.
  if (n < 0) return -1;
  const auto it = std::find(m_headLines.begin(), m_headLines.end(), n);
  return it == m_headLines.end() ? -1 : static_cast<int>(it - m_headLines.begin());
}

std::string CMainFrame::GetHistoryItemText(int index) const {
  const QListWidgetItem* item = m_historyList->item(index);
  return item ? item->text().toStdString() : std::string();
}

int CMainFrame::GetHistoryCount() const { return m_historyList->count(); }

BOOL CMainFrame::IsHistoryItemSelected(int index) const {
  const QListWidgetItem* item = m_historyList->item(index);
  return item && item->isSelected() ? TRUE : FALSE;
}

int CMainFrame::GetHistoryCurSel() const {
  const QList<QListWidgetItem*> selected = m_historyList->selectedItems();
  // The list allows single selection only, so the first selected item is the selection.
  return selected.isEmpty() ? -1 : m_historyList->row(selected.front());
}

int CMainFrame::HistoryLineOfStep(int step) const {
  const int known = std::min(step, static_cast<int>(m_stepHasLine.size()));
  int line = HeadLineCount() + static_cast<int>(std::count(m_stepHasLine.begin(), m_stepHasLine.begin() + known, true));
  return line + (step - known);
}

int CMainFrame::HistoryStepOfLine(int index) const {
  int line = HeadLineCount();
  for (int step = 0; step < static_cast<int>(m_stepHasLine.size()); ++step) {
    if (!m_stepHasLine[step]) continue;
    if (line == index) return step;
    ++line;
  }
  return -1;
}

void CMainFrame::InsertHistoryStep(const std::string& text, int step) {
  // The step may be at most one past the last recorded step, that is, appended.
  if (step < 0 || step > static_cast<int>(m_stepHasLine.size())) return;
  const int line = HistoryLineOfStep(step);
  // A line past the end of the list is refused before the step is recorded, so the vector does not
  // get out of step with the list.
  if (line > m_historyList->count()) return;
  m_historyList->insertItem(line, FromUtf8(text));
  m_stepHasLine.insert(m_stepHasLine.begin() + step, true);
}

void CMainFrame::InsertHistoryStepWithoutLine(int step) {
  if (step < 0 || step > static_cast<int>(m_stepHasLine.size())) return;
  m_stepHasLine.insert(m_stepHasLine.begin() + step, false);
}

void CMainFrame::SelectHistoryStep(int step) {
  if (step < 0) return;
  // A recorded step without a line clears the selection instead of selecting a neighbour.
  if (step < static_cast<int>(m_stepHasLine.size()) && !m_stepHasLine[step]) {
    SetHistoryCurSel(-1);
    return;
  }
  SetHistoryCurSel(HistoryLineOfStep(step));
}

void CMainFrame::DeleteHistoryStep(int step) {
  if (step < 0) return;
  if (step >= static_cast<int>(m_stepHasLine.size())) {
    // A step past the recorded ones has no flag to remove; only its computed line is deleted.
    DeleteHistoryItem(HistoryLineOfStep(step));
    return;
  }
  const bool hasLine = m_stepHasLine[step];
  // The line is computed before the step's flag is erased, because erasing it changes the count
  // that HistoryLineOfStep uses.
  const int line = HistoryLineOfStep(step);
  m_stepHasLine.erase(m_stepHasLine.begin() + step);
  if (hasLine && line < m_historyList->count()) delete m_historyList->takeItem(line);
}

std::string CMainFrame::FormatHistoryEntry(int n, BOOL enabled) const {
  int useCount = 0;
  std::string name;
  if (g_pDoc && n >= 0) {
    if (std::size_t(n) < g_pDoc->m_materialUseCount.size()) useCount = g_pDoc->m_materialUseCount[n];
    if (std::size_t(n) < g_pDoc->m_materialNames.size()) name = g_pDoc->m_materialNames[n];
  }
  std::string number = std::to_string(useCount);
  // The use count is zero-padded to six digits, so 42 becomes "000042"; a count with more digits
  // stays as it is.
  if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
  return std::string(enabled ? "○" : "×") + "   " + number + "   " + name;
}

void CMainFrame::AddHistoryEntry(int n) {
  m_historyList->insertItem(0, FromUtf8(FormatHistoryEntry(n, TRUE)));
  // A new entry goes to the top and is recorded with its number, so HistoryLineOfEntry can find it
  // again after other lines have moved it.
  m_headLines.insert(m_headLines.begin(), n);
}

void CMainFrame::SelectHistoryFromEnd(int n) {
  const int line = HistoryLineOfEntry(n);
  if (line >= 0) SetHistoryCurSel(line);
}

void CMainFrame::RefreshHistoryItem(int n) {
  // The line is selected only when the rewrite found and changed it.
  if (RewriteHistoryEntry(n)) SetHistoryCurSel(HistoryLineOfEntry(n));
}

bool CMainFrame::RewriteHistoryEntry(int n) {
  const int line = HistoryLineOfEntry(n);
  if (line < 0) return false;
  // An entry outside the document's arrays is shown as disabled.
  const BOOL enabled = g_pDoc && n >= 0 && std::size_t(n) < g_pDoc->m_materialEnabled.size()
                           ? g_pDoc->m_materialEnabled[n]
                           : FALSE;
  QListWidgetItem* item = m_historyList->item(line);
  if (!item) return false;
  // Rewritten in place, so the line keeps its place among the top lines.
  item->setText(FromUtf8(FormatHistoryEntry(n, enabled)));
  return true;
}

void CMainFrame::ClearHistory() {
  m_historyList->clear();
  // All three are cleared together so that the vectors stay in step with the list.
  m_headLines.clear();
  m_stepHasLine.clear();
}

void CMainFrame::OnHistoryDblClk() {
  if (!g_pDoc || g_pDoc->m_bBusy) return;
  const int s = GetHistoryCurSel();
  if (s < 0) return;
  // Only a top line that shows an entry can be toggled; information lines and step lines stop
  // here.
  const int n = s < HeadLineCount() ? m_headLines[s] : -1;
  if (n < 0 || std::size_t(n) >= g_pDoc->m_materialEnabled.size()) return;
  int& flag = g_pDoc->m_materialEnabled[n];
  // Any nonzero flag becomes 0, and 0 becomes 1.
  flag = flag == 0 ? 1 : 0;
  m_historyList->item(s)->setText(FromUtf8(FormatHistoryEntry(n, flag)));
  // The row is selected again after its text is rewritten.
  SetHistoryCurSel(s);
}
