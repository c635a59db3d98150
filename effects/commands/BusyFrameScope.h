// The wait cursor and the disabled frame window around an effect command.
// Made, it shows the wait cursor and disables the frame (in that order);
// gone, it enables the frame (unless EnableFrame already did) and ends the
// wait cursor, so both always end: after Cancel, after an error, after an
// exception. The frame is enabled before the wait cursor ends, and a caller
// that must act between the two (the switch to 1:1) calls EnableFrame first.
#pragma once

#include "platform/ui/Host.h"

namespace effects {

class BusyFrameScope {
 public:
  BusyFrameScope() {
    ui::host().BeginWaitCursor();
    ui::host().EnableFrame(false);
  }
  ~BusyFrameScope() {
    if (!frameEnabled_) ui::host().EnableFrame(true);
    ui::host().EndWaitCursor();
  }
  BusyFrameScope(const BusyFrameScope&) = delete;
  BusyFrameScope& operator=(const BusyFrameScope&) = delete;

  // Enables the frame now; the wait cursor stays until the scope ends.
  void EnableFrame() {
    ui::host().EnableFrame(true);
    frameEnabled_ = true;
  }

 private:
  bool frameEnabled_ = false;
};

}  // namespace effects
