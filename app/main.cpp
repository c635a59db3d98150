// The program's entry point: the platform services are installed, the
// application object starts up, the message loop runs until the frame
// closes (or a termination signal closes it), then the application shuts
// down.
#include "app/CSorrelinApp.h"
#include "app/GuardedApplication.h"
#include "app/TerminationSignals.h"
#include "platform/qt/QtPlatform.h"
#include "platform/ui/MemoryReserve.h"

CSorrelinApp theApp;

int main(int argc, char** argv) {
  // Before anything can block (the display, the settings file, the
  // single-instance lock): a signal from here on ends the program cleanly.
  termination::Install();
  // Room held back for the toolkit while a shortage is reported.
  ui::memory_reserve::InstallHandler();
  ui::memory_reserve::Take();
  GuardedApplication application(argc, argv);
  termination::Listen(&CSorrelinApp::OnTerminationSignal);
  qtui::Platform platform;
  theApp.InstallToolkitTranslation();
  if (!theApp.InitInstance(QCoreApplication::arguments())) return theApp.ExitInstance(1);
  return theApp.ExitInstance(theApp.Run());
}
