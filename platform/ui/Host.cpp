/*
 * Provides the silent fallback host and the process-wide pointer behind host(). The silent host
 * answers yes or OK to every question and keeps progress in a ProgressModel, so reads return what
 * was set. It always reports processing as on, so cancellable loops run to their end.
 */
#include "platform/ui/Host.h"

#include "platform/ui/ProgressModel.h"

namespace ui {
namespace {

// Used when no user interface is installed: nothing is shown, nothing asks.
class SilentHost : public Host {
 public:
  int MessageBox(const std::string&, unsigned type, const std::string&) override {
    // The low four bits give the button set: yes/no boxes get IDYES, all others IDOK.
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  void PumpMessages() override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void EnableFrame(bool) override {}
  void SetProgressRange(int low, int high) override { progress_.SetRange(low, high); }
  void SetProgressPos(int position) override { progress_.SetPos(position); }
  int GetProgressPos() override { return progress_.Pos(); }
  void ShowProgress() override {}
  bool IsProgressVisible() override { return true; }
  void SetOperationText(const std::string&) override {}
  // Never false, so nothing is ever cancelled without a real host.
  bool IsProcessing() override { return true; }
  void Sleep(int) override {}

 private:
  ProgressModel progress_;
};

SilentHost g_silent;
Host* g_host = nullptr;

}  // namespace

Host& host() { return g_host ? *g_host : g_silent; }
// Not owned; nullptr brings back the silent host.
void SetHost(Host* h) { g_host = h; }
Host* InstalledHost() { return g_host; }

}  // namespace ui
