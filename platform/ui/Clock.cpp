/*
 * Supplies the system clock, the ManualClock arithmetic and the one installed-clock pointer that
 * clock() reads, falling back to the system clock when it is null. ScopedClock saves and restores
 * that single pointer, so scopes must end in the reverse order of their start.
 */
#include "platform/ui/Clock.h"

#include <chrono>
#include <ctime>

namespace ui {
namespace {

class SystemClock : public Clock {
 public:
  // Wall time is read once in milliseconds, so the seconds and the milliseconds come from the same
  // instant; gmtime_r gives the UTC fields, turned into a full year and a 1-based month.
  SystemTime UtcNow() override {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    SystemTime t;
    t.year = utc.tm_year + 1900;
    t.month = utc.tm_mon + 1;
    t.dayOfWeek = utc.tm_wday;
    t.day = utc.tm_mday;
    t.hour = utc.tm_hour;
    t.minute = utc.tm_min;
    t.second = utc.tm_sec;
    t.milliseconds = static_cast<int>(ms % 1000);
    return t;
  }
  // steady_clock never goes back when the wall clock is set.
  std::int64_t MonotonicMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

SystemClock g_system;
Clock* g_clock = nullptr;

}  // namespace

// Carries each unit into the next, and the date is left as set. Start 23:59:59.900 and advance 250
// ms: ms 1150, seconds 60, minutes 60, hours 24, giving 00:00:00.150.
SystemTime ManualClock::UtcNow() {
  SystemTime t = start_;
  std::int64_t ms = start_.milliseconds + (elapsedMs_ - startMs_);
  std::int64_t seconds = start_.second + ms / 1000;
  std::int64_t minutes = start_.minute + seconds / 60;
  std::int64_t hours = start_.hour + minutes / 60;
  t.milliseconds = static_cast<int>(ms % 1000);
  t.second = static_cast<int>(seconds % 60);
  t.minute = static_cast<int>(minutes % 60);
  t.hour = static_cast<int>(hours % 24);
  return t;
}

Clock& clock() { return g_clock ? *g_clock : g_system; }
void SetClock(Clock* c) { g_clock = c; }

// The clock is not owned and must outlive this scope.
ScopedClock::ScopedClock(Clock* c) : previous_(g_clock) { g_clock = c; }
ScopedClock::~ScopedClock() { g_clock = previous_; }

}  // namespace ui
