// The keyboard as an input script names it: key names and the set-1 bytes the keyboard
// controller sends for each.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quellix::headless {

struct Key {
  enum class Kind : std::uint8_t {
    kBasic,     // one byte: the make code, and the make code with bit 7 set as its break
    kExtended,  // the same, each preceded by the 0xE0 prefix
    kPause,     // one six-byte sequence on press, nothing on release
  };
  std::string_view name;
  std::uint8_t code;
  Kind kind;
};

// Every key a script can name.
std::span<const Key> all_keys();
// The key called name (lower case), or nullptr.
const Key* find_key(std::string_view name);
// The key that types c (letters of either case, digits, space, the unshifted punctuation), or
// nullptr. Shift is never involved: the game reads letters as upper case on its own.
const Key* key_for_char(char c);

// What the keyboard sends when the key goes down (again, for a repeat) and when it comes up.
std::vector<std::uint8_t> press_bytes(const Key& key);
std::vector<std::uint8_t> release_bytes(const Key& key);

}  // namespace quellix::headless
