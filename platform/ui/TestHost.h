// A host for tests and for running without a user interface: records the
// message boxes and answers them from a queue, keeps the progress bar in
// memory, counts wait cursors and pump calls, and can clear the processing
// flag after a given number of pump calls to simulate the cancel button.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/Host.h"
#include "platform/ui/ProgressModel.h"

namespace ui {

class TestHost : public Host {
 public:
  struct Message {
    std::string text;
    unsigned type;
    std::string caption;
  };

  int MessageBox(const std::string& text, unsigned type, const std::string& caption) override;
  void PumpMessages() override;
  // Counts the wait, then pumps (a test's hook there ends the wait).
  void WaitForMessages() override {
    ++waitCalls;
    PumpMessages();
  }
  void BeginWaitCursor() override { ++waitCursorDepth; ++waitCursorBegins; }
  void EndWaitCursor() override { --waitCursorDepth; }
  void EnableFrame(bool enable) override { frameEnabled = enable; }
  bool IsFrameEnabled() override { return frameEnabled; }
  void SetProgressRange(int low, int high) override { progress.SetRange(low, high); }
  void SetProgressPos(int position) override { progress.SetPos(position); }
  int GetProgressPos() override { return progress.Pos(); }
  void ShowProgress() override { ++showProgressCalls; progressVisible = progressShownStaysVisible; }
  bool IsProgressVisible() override { return progressVisible; }
  void SetOperationText(const std::string& text) override { operationText = text; }
  bool IsProcessing() override { return processing; }
  void Sleep(int milliseconds) override { sleptMs += milliseconds; }

  // Answers for the next message boxes, consumed in order, after an
  // installed modal responder has declined; without one a box answers its
  // first button (IDOK or IDYES).
  std::deque<int> answers;
  std::vector<Message> messages;

  ProgressModel progress;
  bool progressVisible = false;
  bool progressShownStaysVisible = true;  // false models a hidden status bar
  int showProgressCalls = 0;
  std::string operationText;

  bool frameEnabled = true;
  int waitCursorDepth = 0;
  int waitCursorBegins = 0;
  long long pumpCalls = 0;
  long long waitCalls = 0;
  long long sleptMs = 0;

  bool processing = true;
  long long clearProcessingAfterPumps = -1;  // -1: never

  // Installs itself as the process-wide host for its lifetime.
  TestHost();
  ~TestHost() override;
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

 private:
  Host* previous_ = nullptr;
};

}  // namespace ui
