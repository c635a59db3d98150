/*
 * Runs window timers as one QTimer per (owner, id) pair held in a map, with the object installed
 * as the timer service for its lifetime. A timer repeats until killed, and IsTimerActive only
 * checks the map.
 */
#include "platform/qt/QtTimers.h"

namespace qtui {

QtTimers::QtTimers() { ui::SetTimerService(this); }
QtTimers::~QtTimers() { ui::SetTimerService(nullptr); }

UINT QtTimers::SetTimer(const void* owner, UINT id, UINT ms, std::function<void()> callback) {
  auto& slot = timers_[{owner, id}];
  if (!slot) slot = std::make_unique<QTimer>();
  slot->stop();
  // Setting a pair again reuses its QTimer: the old callback is cut off and the interval restarts,
  // so only the newest callback fires.
  QObject::disconnect(slot.get(), &QTimer::timeout, nullptr, nullptr);
  QObject::connect(slot.get(), &QTimer::timeout, [cb = std::move(callback)] { cb(); });
  slot->start(static_cast<int>(ms));
  return id;
}

bool QtTimers::KillTimer(const void* owner, UINT id) {
  auto it = timers_.find({owner, id});
  if (it == timers_.end()) return false;
  // Killed from inside its own callback: delete once control is back.
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
  return true;
}

bool QtTimers::IsTimerActive(const void* owner, UINT id) const { return timers_.count({owner, id}) > 0; }

}  // namespace qtui
