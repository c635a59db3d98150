// The program's entry point: the platform services are installed, the
// application object starts up, the message loop runs until the frame
// closes, then the application shuts down.
#include <QApplication>

#include "app/CMainFrame.h"
#include "app/CSorrelinApp.h"
#include "app/TerminationSignals.h"
#include "platform/qt/QtPlatform.h"

CSorrelinApp theApp;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  qtui::Platform platform;
  theApp.InstallToolkitTranslation();
  if (!theApp.InitInstance(QCoreApplication::arguments())) return theApp.ExitInstance(1);
  termination::Install([] {
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->close();
    else QCoreApplication::quit();
  });
  return theApp.ExitInstance(application.exec());
}
