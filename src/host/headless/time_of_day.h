// The time of day the virtual clock starts at.
#pragma once

#include <optional>
#include <string_view>

namespace quellix::headless {

struct TimeOfDay {
  int hour = 12;
  int minute = 0;
  int second = 0;
  int hundredth = 0;
};

// "H:MM:SS" or "HH:MM:SS", either followed by ".hh" (hours 0..23, hundredths as two digits);
// nullopt otherwise.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

}  // namespace quellix::headless
