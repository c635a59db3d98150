// Window timers: a callback every `ms` milliseconds for an (owner, id) pair
// until it is killed. Setting a timer that exists restarts it with the new
// interval and callback. The Qt side (platform/qt/QtTimers.h) runs them on
// the event loop; without one installed, a manual service keeps them and
// tests advance its clock with Advance().
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/core/Types.h"

namespace ui {

class TimerService {
 public:
  virtual ~TimerService() = default;
  virtual UINT SetTimer(const void* owner, UINT id, UINT ms, std::function<void()> callback) = 0;
  virtual bool KillTimer(const void* owner, UINT id) = 0;
  virtual bool IsTimerActive(const void* owner, UINT id) const = 0;
};

class ManualTimerService : public TimerService {
 public:
  UINT SetTimer(const void* owner, UINT id, UINT ms, std::function<void()> callback) override;
  bool KillTimer(const void* owner, UINT id) override;
  bool IsTimerActive(const void* owner, UINT id) const override;
  // Moves the clock forward; every timer fires once per elapsed interval,
  // in time order.
  void Advance(long long ms);
  long long Now() const { return now_; }

 private:
  struct Timer {
    UINT interval;
    long long due;
    std::function<void()> callback;
  };
  std::map<std::pair<const void*, UINT>, Timer> timers_;
  long long now_ = 0;
};

TimerService& timers();
void SetTimerService(TimerService* service);

}  // namespace ui
