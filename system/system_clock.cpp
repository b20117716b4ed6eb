/*
 * Reads the system clock once and splits that single instant into local calendar fields plus the
 * nanoseconds past the whole second.
 */
#include "system/system_clock.h"

#include <chrono>
#include <ctime>

namespace gc {

LocalTime SystemClock::Now() {
  const auto now = std::chrono::system_clock::now();
  const auto since_epoch = now.time_since_epoch();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &secs);
#else
  localtime_r(&secs, &tm);
#endif
  // The part below the whole second: 1.25 s since the epoch gives 250000000; a negative result is
  // clamped to 0 below.
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
      since_epoch - std::chrono::duration_cast<std::chrono::seconds>(since_epoch));
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(nanos.count() < 0 ? 0 : nanos.count())};
}

}  // namespace gc
