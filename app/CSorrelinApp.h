// The application object: starts the program as a single instance,
// registers the document type, builds the frame, the document and the views
// through the single-document life cycle, opens the documents named on the
// command line and, at the end, closes them again.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "app/SingleInstance.h"
#include "platform/core/Types.h"
#include "platform/ui/Commands.h"
#include "platform/ui/Profile.h"

class CMainFrame;
class QTranslator;
class CSorrelinDoc;

class CSorrelinApp : public QObject, public ui::CommandTarget {
  Q_OBJECT

 public:
  CSorrelinApp();
  ~CSorrelinApp() override;

  // The application object in charge (the first one constructed and alive).
  static CSorrelinApp* Current();

  // Start-up with the program's arguments (arguments[0] is the program).
  // FALSE ends the program at once.
  virtual BOOL InitInstance(const QStringList& arguments);
  // Shut-down after the frame has closed; returns the exit code.
  virtual int ExitInstance(int exitCode = 0);
  // The message loop, from a successful start to the close of the frame by
  // any path (its menu, its close box, the window manager, SIGTERM, SIGINT
  // or SIGHUP); returns the exit code.
  int Run();
  // Called by the frame once it has agreed to close: a running capture
  // stops, every other top-level window closes (the capture range panel
  // and the floating capture window have no owner that would take them
  // along) and the message loop ends, so the program ends with the frame.
  void OnFrameClosed();
  // A termination signal (SIGTERM, SIGINT, SIGHUP) ends the program from any
  // state: nothing asks the user anything any more, every open menu, modal
  // dialog, message box and chooser closes as cancelled, a running
  // operation that has a 中止 button stops as with that button, and the
  // frame closes as its close box would once what runs has ended. A signal
  // that comes during start-up is acted on as soon as Run starts the loop.
  static void OnTerminationSignal();

  // ---- framework commands
  void OnAppAbout();
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  void OnAppExit();
  // Opens a document file: nothing is read from it; the document takes its
  // name, the caption and the recent-file list follow, and the views run
  // their initial update again. nullptr when the file cannot be opened.
  CSorrelinDoc* OpenDocumentFile(const std::string& path);

  // The toolkit's own dialogs (file, print, page set-up, colour) speak the
  // program's language, Japanese, whatever the system's locale. False when
  // the toolkit's translation is not installed; they then stay in English.
  bool InstallToolkitTranslation();

  // Brings the frame to the front when its caption is `caption`.
  void RaiseMainWindow(const QString& caption);

  std::string m_strStartDir;
  std::string m_strAppTitle;
  CMainFrame* m_pMainWnd = nullptr;
  CSorrelinDoc* m_pDocument = nullptr;
  ui::RecentFileList m_recentFiles{4};

 private:
  // The single-document template: makes the document and the frame with
  // its views the first time a document is created or opened.
  bool EnsureDocumentAndFrame();
  void InitialUpdateViews();
  void OnUpdateRecentFiles(ui::CmdUI& cmd);

  SingleInstance m_instance;
  std::unique_ptr<QTranslator> m_toolkitTranslation;
  bool m_bRecentFilesLoaded = false;
  bool m_bRunning = false;  // inside Run's message loop
};
