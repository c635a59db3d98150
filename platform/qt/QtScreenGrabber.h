// The screen grab on the real screens (platform/ui/ScreenGrab.h): each
// screen that the rectangle touches is read with QScreen::grabWindow of the
// desktop; the parts on no screen stay black. Installs itself for its
// lifetime.
#pragma once

#include "platform/ui/ScreenGrab.h"

namespace qtui {

class QtScreenGrabber : public ui::ScreenGrabber {
 public:
  QtScreenGrabber();
  ~QtScreenGrabber() override;
  QtScreenGrabber(const QtScreenGrabber&) = delete;
  QtScreenGrabber& operator=(const QtScreenGrabber&) = delete;

  bool Grab(const CRect& rect, BYTE* rows, long long stride) override;
};

}  // namespace qtui
