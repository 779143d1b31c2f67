// The SHA-256 of a recording names it: the same file sent twice is one entry.
#pragma once

#include <string>
#include <string_view>

namespace quellix::scores {

// 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace quellix::scores
