// A moment of the local calendar, as the recordings' names are made from it.
#pragma once

#include <ctime>

namespace quellix::testing {

inline std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

}  // namespace quellix::testing
