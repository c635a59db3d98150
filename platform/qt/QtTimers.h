// Window timers on the Qt event loop (platform/ui/Timers.h). Installs
// itself for its lifetime.
#pragma once

#include <QTimer>

#include <map>
#include <memory>
#include <utility>

#include "platform/ui/Timers.h"

namespace qtui {

class QtTimers : public ui::TimerService {
 public:
  QtTimers();
  ~QtTimers() override;
  QtTimers(const QtTimers&) = delete;
  QtTimers& operator=(const QtTimers&) = delete;

  UINT SetTimer(const void* owner, UINT id, UINT ms, std::function<void()> callback) override;
  bool KillTimer(const void* owner, UINT id) override;
  bool IsTimerActive(const void* owner, UINT id) const override;

 private:
  std::map<std::pair<const void*, UINT>, std::unique_ptr<QTimer>> timers_;
};

}  // namespace qtui
