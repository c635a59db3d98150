// The seam between pure code and the user interface. Image operations,
// loaders and savers report progress, pump messages, show the wait cursor,
// disable the frame and ask the user only through this interface; the Qt
// side (platform/qt) forwards to the real frame, the test host records.
#pragma once

#include <string>

namespace ui {

// Message box styles and answers, numbered as the program's callers use them.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class Host {
 public:
  virtual ~Host() = default;

  // Shows a modal message box; returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const std::string& text, unsigned type = MB_OK,
                         const std::string& caption = std::string()) = 0;

  // Drains pending window messages. Called once per row (or per byte) by
  // long operations, so it must cost next to nothing when there is no work.
  virtual void PumpMessages() = 0;
  // Whether the next PumpMessages call would process messages (and so
  // repaint). A loop that keeps something on show up to date can bring it
  // up to date only then; a host that pumps every time answers true.
  virtual bool PumpDue() { return true; }
  // For a loop that has nothing to do until the user acts (a paused run):
  // waits for window messages without using the processor, then drains
  // them. Returns after at most about 100 ms even when none arrive.
  virtual void WaitForMessages() {
    Sleep(20);
    PumpMessages();
  }

  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  virtual void EnableFrame(bool enable) = 0;
  // False while a long operation keeps the frame disabled.
  virtual bool IsFrameEnabled() { return true; }

  // The frame's status bar: progress range and position, operation text.
  virtual void SetProgressRange(int low, int high) = 0;
  virtual void SetProgressPos(int position) = 0;
  virtual int GetProgressPos() = 0;
  virtual void ShowProgress() = 0;
  virtual bool IsProgressVisible() = 0;
  virtual void SetOperationText(const std::string& text) = 0;

  // The document's processing flag (m_bBusy): cancellable routines stop
  // once it reads false.
  virtual bool IsProcessing() = 0;

  virtual void Sleep(int milliseconds) = 0;
};

// The process-wide host. Without one installed, a silent host answers
// (message boxes return their first button, progress is kept in memory).
Host& host();
void SetHost(Host* host);
// The installed host, or nullptr when the silent one answers.
Host* InstalledHost();

}  // namespace ui
