/*
 * Checks the parsing of a time of day from text, both what it reads and what it refuses, and that
 * the local time of day agrees with the std::tm filled in by the same call.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "time_of_day.h"

namespace quellix::common {
namespace {

TEST(TimeOfDay, ReadsHoursMinutesSecondsAndHundredths) {
  struct Case {
    const char* text;
    int hour, minute, second, hundredth;
  };
  // The hour may have a single digit, and hundredths left out are read as 0.
  for (const Case& c : {Case{"12:00:00", 12, 0, 0, 0}, Case{"7:05:09.42", 7, 5, 9, 42},
                        Case{"00:00:00.00", 0, 0, 0, 0}, Case{"23:59:59.99", 23, 59, 59, 99}}) {
    const auto t = parse_time_of_day(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->hour, c.hour) << c.text;
    EXPECT_EQ(t->minute, c.minute) << c.text;
    EXPECT_EQ(t->second, c.second) << c.text;
    EXPECT_EQ(t->hundredth, c.hundredth) << c.text;
  }
}

TEST(TimeOfDay, RefusesWhatIsNotATimeOfDay) {
  for (const char* text :
       {"", "noon", "24:00:00", "12:60:00", "12:00:60", "12:00", "12:0:00", "123:00:00",
        "12:00:00.5", "12:00:00.123", "12:00:00.", "12:00:00 ", "-1:00:00", "12-00-00"}) {
    // Minutes and seconds need two digits, hundredths exactly two if the point is there, and
    // nothing may follow, not even a space.
    EXPECT_FALSE(parse_time_of_day(text)) << '"' << text << '"';
  }
}

TEST(TimeOfDay, TheLocalStartIsTheLocalTimeOfOneMoment) {
  std::tm local{};
  // No real hour is -1, so a call that left local unfilled would fail the comparison below.
  local.tm_hour = -1;
  const TimeOfDay t = local_time_of_day(&local);
  EXPECT_EQ(t.hour, local.tm_hour);
  EXPECT_EQ(t.minute, local.tm_min);
  EXPECT_EQ(t.second, local.tm_sec);
  EXPECT_GE(t.hundredth, 0);
  EXPECT_LE(t.hundredth, 99);
  // Something a PC's clock can be set to.
  EXPECT_TRUE(parse_time_of_day(std::to_string(t.hour) + ":" + (t.minute < 10 ? "0" : "") +
                                std::to_string(t.minute) + ":" + (t.second < 10 ? "0" : "") +
                                std::to_string(t.second)));
}

}  // namespace
}  // namespace quellix::common
