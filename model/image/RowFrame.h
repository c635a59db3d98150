// The per-row work every long image operation shares.
//
// Progress-driven operations open a RowFrame before computing each row: it
// adds the pass's step to the progress bar, pumps messages, keeps the frame
// disabled, shows the wait cursor for the row and shows the progress controls
// when they are hidden. Cancellable operations call ContinueRow() before each
// row instead: it pumps and, once the document's processing flag has been
// cleared, reports "処理を中止しました。" once and answers false.
#pragma once

#include "platform/ui/Host.h"

class RowFrame {
 public:
  explicit RowFrame(int step = 1) : host_(ui::host()) {
    host_.SetProgressPos(host_.GetProgressPos() + step);
    host_.PumpMessages();
    host_.EnableFrame(false);
    host_.BeginWaitCursor();
    if (!host_.IsProgressVisible()) host_.ShowProgress();
  }
  ~RowFrame() { host_.EndWaitCursor(); }
  RowFrame(const RowFrame&) = delete;
  RowFrame& operator=(const RowFrame&) = delete;

 private:
  ui::Host& host_;
};

// The message of every cancelled routine.
inline constexpr const char* kCancelledMessage = "処理を中止しました。";

// The first half of the cancellable row frame: pump, then test the
// processing flag (false once the user has cancelled).
inline bool PumpAndTestProcessing() {
  ui::Host& host = ui::host();
  host.PumpMessages();
  return host.IsProcessing();
}

// The second half, once a cancellable routine stops.
inline void ReportCancelled() { ui::host().MessageBox(kCancelledMessage, ui::MB_OK); }

// Cancellable row frame: pump, then test the processing flag.
inline bool ContinueRow() {
  if (PumpAndTestProcessing()) return true;
  ReportCancelled();
  return false;
}

// Progress step without the rest of the frame (the composite's per-row step).
inline void StepProgress(int step = 1) {
  ui::Host& host = ui::host();
  host.SetProgressPos(host.GetProgressPos() + step);
}
