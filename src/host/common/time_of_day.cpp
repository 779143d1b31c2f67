/*
 * Reads a time of day from text, strictly, and takes the current one from the system clock. The
 * parsing helpers eat what they match off the front of the text, so the order of their calls is
 * the format, and anything left over refuses the whole.
 */
#include "time_of_day.h"

#include <chrono>

namespace quellix::common {

namespace {

// Reads min_digits to max_digits decimal digits off the front of text, up to max_value.
std::optional<int> field(std::string_view& text, std::size_t min_digits, std::size_t max_digits,
                         int max_value) {
  std::size_t n = 0;
  int value = 0;
  while (n < text.size() && n < max_digits && text[n] >= '0' && text[n] <= '9') {
    value = value * 10 + (text[n] - '0');
    ++n;
  }
  // The text is shortened only on success. A digit past max_digits stays in it, so "123:00:00"
  // fails at the separator.
  if (n < min_digits || value > max_value) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

bool separator(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  TimeOfDay t;
  const auto hour = field(text, 1, 2, 23);
  if (!hour || !separator(text, ':')) return std::nullopt;
  const auto minute = field(text, 2, 2, 59);
  if (!minute || !separator(text, ':')) return std::nullopt;
  const auto second = field(text, 2, 2, 59);
  if (!second) return std::nullopt;
  // Starting from 0 makes the fraction optional, yet a '.' without two digits after it gives
  // nullopt: "9:05:07.5" is refused.
  std::optional<int> hundredth = 0;
  if (separator(text, '.')) hundredth = field(text, 2, 2, 99);
  if (!hundredth || !text.empty()) return std::nullopt;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  t.hundredth = *hundredth;
  return t;
}

TimeOfDay local_time_of_day(std::tm* local) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm here{};
  localtime_r(&seconds, &here);
  if (local) *local = here;
  // Taken from the same reading as the seconds, so both belong to one moment; 987 ms becomes 98
  // hundredths.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {here.tm_hour, here.tm_min, here.tm_sec, static_cast<int>(ms / 10)};
}

}  // namespace quellix::common
