// The names the world table takes: those the game's own hi-score entry can type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quellix::scores {

inline constexpr std::size_t kLongestName = 14;  // a row of the game's table

// The name as the table keeps it, or nothing when the game could not have typed it: 1 to 14
// characters of letters, digits and spaces, not all spaces, or the game's own "(anom)" for a
// name left empty. The game types letters in upper case only, so lower-case letters are taken
// as their upper case.
std::optional<std::string> table_name(std::string_view name);

}  // namespace quellix::scores
