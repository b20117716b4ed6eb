// The clock as the flow reads it: the machine's clock gives well-formed
// texts, and a picture takes its date and time from one reading.
#include "system/system_clock.h"
#include "core/params/params.h"
#include "core/picture/picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace gc {
namespace {

TEST(SystemClock, OneReadingGivesMatchingTexts) {
  SystemClock c;
  const LocalTime now = c.Now();
  const std::string date = DateText(now), time = TimeText(now);
  EXPECT_TRUE(std::regex_match(date, std::regex(R"((0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])-\d{4})"))) << date;
  EXPECT_TRUE(std::regex_match(time, std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)"))) << time;
  const float seconds = SecondsSinceMidnight(now);
  EXPECT_GE(seconds, now.hour * 3600 + now.minute * 60 + now.second);
  EXPECT_LT(seconds, now.hour * 3600 + now.minute * 60 + now.second + 1);
}

// A clock that steps forward on every reading, across midnight.
class SteppingClock final : public Clock {
 public:
  explicit SteppingClock(std::vector<LocalTime> readings) : readings_(std::move(readings)) {}
  LocalTime Now() override { return readings_.at(next_++); }
  size_t readings_taken() const { return next_; }

 private:
  std::vector<LocalTime> readings_;
  size_t next_ = 0;
};

TEST(DrawParameters, TheFileNameNamesOneMomentAtMidnight) {
  // Read separately, the date would come from before midnight and the time
  // from after it: a name a whole day early.
  SteppingClock clock({{2010, 12, 31, 23, 59, 59, 999999999}, {2011, 1, 1, 0, 0, 0, 0}});
  NoEvents events;
  Picture p(clock, events);
  DrawParameters(p);
  EXPECT_EQ(p.st.imeslike, "T20101231235959");
  EXPECT_EQ(clock.readings_taken(), 1u);
}

TEST(Clock, TextsAndSecondsOfAReading) {
  const LocalTime t{2026, 3, 7, 9, 5, 4, 500000000};
  EXPECT_EQ(DateText(t), "03-07-2026");
  EXPECT_EQ(TimeText(t), "09:05:04");
  EXPECT_EQ(SecondsSinceMidnight(t), 32704.5f);
}

}  // namespace
}  // namespace gc
