// Everything the Qt side installs behind the platform seams, in one object
// that main() keeps for the life of the program: the host (message boxes,
// pump, wait cursor, progress), the choosers, the timers, the screen grab
// and the profile.
// The application's names are set too ("TessalyWorks", "Zanthorp"), and
// message boxes without a caption show the application name.
#pragma once

#include <QString>

#include "platform/qt/QtChoosers.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/QtScreenGrabber.h"
#include "platform/qt/QtTimers.h"

namespace qtui {

class Platform {
 public:
  // profilePath: the INI file; empty for the user's own settings file.
  explicit Platform(const QString& profilePath = QString());

  QtHost& Host() { return host_; }
  QtProfile& Profile() { return profile_; }

 private:
  QtHost host_;
  QtChoosers choosers_;
  QtTimers timers_;
  QtScreenGrabber screenGrabber_;
  QtProfile profile_;
};

}  // namespace qtui
