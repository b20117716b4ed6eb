// The clock a picture reads: one reading gives the seconds since midnight,
// the date text and the time text, so they always name the same moment.
#pragma once

#include <cstdio>
#include <string>

namespace gc {

// One reading of the local clock.
struct LocalTime {
  int year = 2011, month = 1, day = 1;   // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;  // 24-hour
  int nanos = 0;                         // within the second
};

// "mm-dd-yyyy".
inline std::string DateText(const LocalTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

// "hh:mm:ss".
inline std::string TimeText(const LocalTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

// Seconds since local midnight, in single precision.
inline float SecondsSinceMidnight(const LocalTime& t) {
  return static_cast<float>(t.hour * 3600 + t.minute * 60 + t.second + t.nanos / 1e9);
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
};

// A clock that always reads the same moment; for tests and headless use.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalTime at = {}) : at_(at) {}
  LocalTime Now() override { return at_; }

 private:
  LocalTime at_;
};

}  // namespace gc
