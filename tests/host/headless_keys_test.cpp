/*
 * Checks that a character gives the same key pointer as looking the key up by name, that both
 * cases of a letter share one key, and that unsupported characters give null.
 */
#include <gtest/gtest.h>

#include "keys.h"

namespace quellix::headless {
namespace {

using common::find_key;

TEST(Keys, CharactersMapToTheKeysThatTypeThem) {
  struct CharCase {
    char c;
    const char* key;
  };
  for (const CharCase& c : {CharCase{'a', "a"}, CharCase{'A', "a"}, CharCase{'Z', "z"},
                            CharCase{'7', "7"}, CharCase{' ', "space"}, CharCase{',', "comma"},
                            CharCase{'-', "minus"}, CharCase{'/', "slash"}}) {
    EXPECT_EQ(key_for_char(c.c), find_key(c.key)) << c.c;
  }
  for (char c : {'!', '@', '#', '\t', '\0'}) EXPECT_EQ(key_for_char(c), nullptr) << int{c};
}

}  // namespace
}  // namespace quellix::headless
