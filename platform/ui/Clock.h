// The clocks the program reads: the system time of day in universal time
// and a monotonic millisecond count that never jumps with the wall clock.
// The capture timer keeps both: the time of day as its records show it,
// the monotonic count for elapsed times and overruns. Tests install a
// ManualClock and move it by hand.
#pragma once

#include <cstdint>

namespace ui {

// The system time, universal time, as the program's records keep it.
struct SystemTime {
  int year = 0;
  int month = 0;      // 1 to 12
  int dayOfWeek = 0;  // 0 is Sunday
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual SystemTime UtcNow() = 0;
  virtual std::int64_t MonotonicMs() = 0;
};

// A clock that moves only when told. The monotonic count is the
// milliseconds advanced so far; the time of day is the one last set plus
// the milliseconds advanced since (carried across seconds, minutes and
// hours, wrapping at midnight; the date stays as set).
class ManualClock : public Clock {
 public:
  SystemTime UtcNow() override;
  std::int64_t MonotonicMs() override { return elapsedMs_; }
  void Advance(std::int64_t ms) { elapsedMs_ += ms; }
  // The time of day from now on; the monotonic count does not jump.
  void SetTimeOfDay(const SystemTime& now) {
    start_ = now;
    startMs_ = elapsedMs_;
  }

 private:
  SystemTime start_;
  std::int64_t startMs_ = 0;
  std::int64_t elapsedMs_ = 0;
};

// The installed clock, or the system's own.
Clock& clock();
void SetClock(Clock* clock);

// Installs a clock for its lifetime and restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(Clock* clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace ui
