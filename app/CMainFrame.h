// The application's one top-level window: the three views in splitters laid
// out by "frame"/"split_type", the toolbar at the top, the status bar with
// the operation text and progress at the bottom, the history bar on the
// left, and the frame's own commands (layout setting, help pages, companion
// program, full screen, bar toggles, composition tools, pane switching).
// The rest of the program reaches the progress and history operations
// through g_pMainFrame.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Commands.h"
#include "platform/qt/CommandUi.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/ProgressModel.h"

class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QSplitter;
class QTimer;
class QToolBar;
class ViewPane;

class CMainFrame : public QMainWindow, public ui::CommandTarget, public qtui::ProgressSink {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  // Builds the window: PreCreateWindow, then OnCreate (which lays out the
  // client area through OnCreateClient). False when the frame could not be
  // made, after the user has been told why.
  BOOL LoadFrame();

  // Initial pane sizes for a desktop of the given client size: the main
  // view's width and the upper right pane's height (layout 12) or the middle
  // pane's width (layout 13).
  struct PaneSizes {
    int mainWidth;
    int secondSize;
  };
  static PaneSizes InitialPaneSizes(int desktopWidth, int desktopHeight, int splitType);

  // Caption rule: the frame title, " - ", then the document's title.
  void OnUpdateFrameTitle(const std::string& documentTitle);

  // ---- commands
  void OnSplitLeft1Right2();
  void OnSplitThree();
  void OnHelpUsage();
  void OnHelpManual();
  void OnAuthorPage();
  void OnHomePage();
  void OnLaunchDraw();
  void OnViewFullScreen();
  void OnViewToolBar();
  void OnViewStatusBar();
  void OnViewHistoryList();
  void OnComposeDirection(int direction);
  // F6 / Shift+F6: the next or previous pane of the splitter that holds the
  // active view.
  void OnNextPane(bool previous);

  // ---- progress and status (status bar)
  void SetProgressRange(int low, int high) override;
  void SetProgressPos(int position) override;
  int GetProgressPos() override;
  void SetOperationText(const std::string& text) override;
  void ShowProgress() override;
  bool IsProgressVisible() override;
  void ShowTilePosition();

  // ---- history list, with list-box semantics: an insertion index past the
  // end adds nothing, -1 appends, a selection index of -1 clears, deleting a
  // missing line changes nothing.
  void InsertHistoryItem(const std::string& text, int index);
  void SetHistoryCurSel(int index);
  void DeleteHistoryItem(int index);
  void AddHistoryText(std::string text);
  std::string GetHistoryItemText(int index) const;
  int GetHistoryCount() const;
  BOOL IsHistoryItemSelected(int index) const;
  int GetHistoryCurSel() const;

  // Undo steps addressed by step number, below the lines that were added at
  // the top (open-image lines, region edits, frame entries), so those never
  // shift the line of a step. A step may be recorded without a line (the
  // silent composition commands): it keeps its number, the later steps keep
  // their lines, and selecting it selects no line. Steps beyond the recorded
  // ones are taken to have lines.
  void InsertHistoryStep(const std::string& text, int step);
  void InsertHistoryStepWithoutLine(int step);
  void SelectHistoryStep(int step);
  void DeleteHistoryStep(int step);
  // The line of a step (where it is or would be inserted), and the step
  // whose line is `index`, or -1 for a top line, a stray line or a step
  // without a line.
  int HistoryLineOfStep(int step) const;
  int HistoryStepOfLine(int index) const;

  // Photo-mosaic materials and capture frames: entry n's line is added at
  // the top and found again by the entry it shows, so information lines
  // and undo steps around the entries never make a command select, rewrite
  // or toggle another line.
  std::string FormatHistoryEntry(int n, BOOL enabled) const;
  void AddHistoryEntry(int n);
  // Selects entry n's line (nothing when it has none).
  void SelectHistoryFromEnd(int n);
  void RefreshHistoryItem(int n);
  // RefreshHistoryItem without the selection; false when entry n has no line.
  bool RewriteHistoryEntry(int n);
  // The line of entry n, -1 when it has none.
  int HistoryLineOfEntry(int n) const;
  void ClearHistory();
  void OnHistoryDblClk();

  // The active view (the pane that last had the focus).
  ViewPane* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(ViewPane* view);

  // Layout built at creation (12 or 13).
  int SplitType() const { return m_nSplitType; }

  QSplitter* m_wndSplitter = nullptr;
  QSplitter* m_wndSplitter2 = nullptr;
  QDockWidget* m_wndHistoryBar = nullptr;
  int m_bFullScreen = 0;
  int m_nComposeDirection = 0;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndReBar = nullptr;
  QDockWidget* m_wndStatusBar = nullptr;

  QLabel* m_operationText = nullptr;
  QProgressBar* m_progress = nullptr;
  QLabel* m_positionText = nullptr;
  QListWidget* m_historyList = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The bars are shown and hidden only by the frame's own commands, which
  // store their state; the window offers no menu of its own for them.
  QMenu* createPopupMenu() override { return nullptr; }
  // Refits the history list when its bar gets its size on being shown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BOOL PreCreateWindow();
  BOOL OnCreateClient();
  int OnCreate();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateHistoryBar();
  void CreateMenuAndAccelerators();
  void BindCommands();
  void ResizeHistoryList();
  void UpdateComposeDirectionUI(ui::CmdUI& cmd, int direction) const;
  void OnUpdateNotBusy(ui::CmdUI& cmd) const;
  void ToggleBar(QWidget* bar, const char* key);
  // Opens a file or address with the desktop's handler; `failure` is shown
  // when it cannot be: at once for a missing file or when nothing can open
  // it, or as soon as the desktop's opener ends without having opened it.
  void OpenWithShell(const std::string& target, bool isLocalFile, const char* failure);
  static std::string HelpFilePath(const char* relative);
  void OnFocusChanged(QWidget* old, QWidget* now);

  ui::ProgressModel m_progressModel;
  qtui::IdleUpdater m_updater{this};
  ViewPane* m_pActiveView = nullptr;
  int m_nSplitType = 12;
  // The lines at the top of the history list, above the undo steps: for
  // each, the material or frame entry it shows, or -1 for an information
  // line (an opened file, a region edit).
  std::vector<int> m_headLines;
  int HeadLineCount() const { return static_cast<int>(m_headLines.size()); }
  // For each recorded step, whether it has a line in the list.
  std::vector<bool> m_stepHasLine;
  std::string m_strTitle;
  QTimer* m_closeRetry = nullptr;  // retries a close deferred by a long operation
};

extern CMainFrame* g_pMainFrame;
// 1 until the frame's first size message has gone by.
extern BYTE g_bSkipFirstFrameSize;
