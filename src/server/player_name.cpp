/*
 * Checks a name character by character, raising letters to upper case, and gives nothing at the
 * first character the table does not take.
 */
#include "player_name.h"

namespace quellix::scores {

std::optional<std::string> table_name(std::string_view name) {
  // The loop below would refuse the parentheses.
  if (name == "(anom)") return std::string(name);
  if (name.empty() || name.size() > kLongestName) return std::nullopt;
  std::string kept;
  bool seen = false;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool letter_or_digit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit && c != ' ') return std::nullopt;
    seen = seen || letter_or_digit;
    kept.push_back(c);
  }
  if (!seen) return std::nullopt;
  return kept;
}

}  // namespace quellix::scores
