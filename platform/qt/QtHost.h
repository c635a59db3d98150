// The Qt side of the user-interface seam (platform/ui/Host.h).
//
// - Message boxes ask the modal responder first, then show a QMessageBox
//   with Japanese button texts.
// - The pump processes pending events at most once per interval (30 ms by
//   default); every other call only reads the monotonic clock, so the long
//   operations can call it per row or per byte. Keyboard shortcuts that
//   arrive inside the pump are dropped, so no accelerator starts a command
//   in the middle of an operation.
// - Disabling the frame disables its menus, bars and views, but not the
//   windows it owns (modeless dialogs stay usable).
// - The wait cursor is counted; the override cursor goes away shortly after
//   the count returns to 0, so back-to-back rows do not flicker.
// - Progress goes to the frame's ProgressSink once the frame registers one,
//   and to an in-memory ProgressModel until then.
// - IsProcessing asks the callback that the document registers (true when
//   none is registered).
// The host installs itself for its lifetime.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/ui/Host.h"
#include "platform/ui/ProgressModel.h"

namespace qtui {

// What the frame's status bar offers the host.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetProgressRange(int low, int high) = 0;
  virtual void SetProgressPos(int position) = 0;
  virtual int GetProgressPos() = 0;
  virtual void ShowProgress() = 0;
  virtual bool IsProgressVisible() = 0;
  virtual void SetOperationText(const std::string& text) = 0;
};

class QtHost : public ui::Host {
 public:
  QtHost();
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void SetFrameWindow(QWidget* frame) { frame_ = frame; }
  QWidget* FrameWindow() const { return frame_; }
  void SetProgressSink(ProgressSink* sink) { sink_ = sink; }
  void SetProcessingQuery(std::function<bool()> query) { processing_ = std::move(query); }
  void SetPumpInterval(std::chrono::microseconds interval) { intervalNs_ = interval.count() * 1000; }
  // How many calls actually processed events.
  long long PumpsProcessed() const { return pumpsProcessed_; }
  int WaitCursorDepth() const { return waitDepth_; }

  int MessageBox(const std::string& text, unsigned type = ui::MB_OK,
                 const std::string& caption = std::string()) override;
  void PumpMessages() override;
  bool PumpDue() override;
  void WaitForMessages() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void EnableFrame(bool enable) override;
  bool IsFrameEnabled() override { return !frame_ || frame_->isEnabled(); }
  void SetProgressRange(int low, int high) override;
  void SetProgressPos(int position) override;
  int GetProgressPos() override;
  void ShowProgress() override;
  bool IsProgressVisible() override;
  void SetOperationText(const std::string& text) override;
  bool IsProcessing() override;
  void Sleep(int milliseconds) override;

 private:
  void RestoreCursor();

  ui::Host* previous_ = nullptr;
  QPointer<QWidget> frame_;
  ProgressSink* sink_ = nullptr;
  ui::ProgressModel progress_;
  bool progressVisible_ = false;
  std::string operationText_;
  std::function<bool()> processing_;
  std::int64_t intervalNs_ = 30000000;
  std::int64_t nextPumpNs_ = 0;
  long long pumpsProcessed_ = 0;
  int waitDepth_ = 0;
  bool cursorShown_ = false;
  static constexpr std::int64_t kCursorDelayNs = 100000000;  // wait cursor kept after a wait ends
  std::int64_t cursorEndNs_ = 0;                            // when the last wait ended
  QTimer cursorTimer_;
};

}  // namespace qtui
