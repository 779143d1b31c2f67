/*
 * Maps a typed character to a key in two steps: a letter or digit is its own key name, while space
 * and punctuation get theirs from a small table. Either name then goes through common::find_key,
 * whose result is returned as it is.
 */
#include "keys.h"

#include <array>
#include <string_view>

namespace quellix::headless {

namespace {

struct CharKey {
  char ch;
  std::string_view key;
};
constexpr std::array kPunctuation = {
    CharKey{' ', "space"},       CharKey{'-', "minus"},    CharKey{'=', "equals"},
    CharKey{'[', "lbracket"},    CharKey{']', "rbracket"}, CharKey{';', "semicolon"},
    CharKey{'\'', "apostrophe"}, CharKey{'`', "grave"},    CharKey{'\\', "backslash"},
    CharKey{',', "comma"},       CharKey{'.', "period"},   CharKey{'/', "slash"},
};

}  // namespace

const common::NamedKey* key_for_char(char c) {
  // Folding the case first lets 'Q' and 'q' both look up the name "q".
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Letters and digits are named by themselves.
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
    return common::find_key(std::string_view(&c, 1));
  for (const CharKey& p : kPunctuation) {
    if (p.ch == c) return common::find_key(p.key);
  }
  return nullptr;
}

}  // namespace quellix::headless
