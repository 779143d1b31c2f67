// A time of day to the hundredth, as the PC's clock keeps it: where a run's clock starts.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace quellix::common {

struct TimeOfDay {
  int hour = 12;
  int minute = 0;
  int second = 0;
  int hundredth = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// "H:MM:SS" or "HH:MM:SS", either followed by ".hh" (hours 0..23, hundredths as two digits);
// nullopt otherwise.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

// The local time of day now: a DOS machine's clock starts at it when the machine boots. local,
// when given, receives the whole local date and time of the same moment.
TimeOfDay local_time_of_day(std::tm* local = nullptr);

}  // namespace quellix::common
