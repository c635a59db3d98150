/*
 * Keeps timers in a map keyed by owner and id. Their clock moves only in Advance. timers() serves
 * this manual service unless another one is installed.
 */
#include "platform/ui/Timers.h"

#include <algorithm>

namespace ui {
namespace {
ManualTimerService g_manual;
TimerService* g_service = nullptr;
}  // namespace

UINT ManualTimerService::SetTimer(const void* owner, UINT id, UINT ms, std::function<void()> callback) {
  // An interval of 0 becomes 1, so Advance never fires one timer over and over at the same
  // instant.
  const UINT interval = std::max<UINT>(ms, 1);
  timers_[{owner, id}] = Timer{interval, now_ + interval, std::move(callback)};
  return id;
}

bool ManualTimerService::KillTimer(const void* owner, UINT id) { return timers_.erase({owner, id}) > 0; }

bool ManualTimerService::IsTimerActive(const void* owner, UINT id) const {
  return timers_.count({owner, id}) > 0;
}

void ManualTimerService::Advance(long long ms) {
  const long long end = now_ + ms;
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // Picks the earliest timer due by end; on a tie, the first in map order wins. A 30 ms timer
      // under Advance(100) fires at 30, 60 and 90, and the clock then stops at 100.
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) break;
    now_ = next->second.due;
    next->second.due += next->second.interval;
    // Copy: the callback may kill or reset its own timer.
    auto callback = next->second.callback;
    callback();
  }
  now_ = end;
}

TimerService& timers() { return g_service ? *g_service : g_manual; }
void SetTimerService(TimerService* service) { g_service = service; }

}  // namespace ui
