/*
 * Looks keys up by name and checks the scan code bytes that pressing and releasing them send. A
 * table of single keys covers the plain, the 0xE0-prefixed and the Pause sequences, and whole
 * keyboard rows are checked by counting up from their first code. The rest checks the table as a
 * whole: names and press bytes are unique, and unknown names find nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "key_names.h"

namespace quellix::common {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes press_bytes(const NamedKey& key) {
  const ScanBytes b = make_bytes(key.key);
  return {b.begin(), b.end()};
}
// May be empty: Pause sends nothing when let go.
Bytes release_bytes(const NamedKey& key) {
  const ScanBytes b = break_bytes(key.key);
  return {b.begin(), b.end()};
}

struct KeyCase {
  const char* name;
  Bytes press;
  Bytes release;
};

// gtest finds this by argument type and prints the key's name in place of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyBytes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBytes, PressAndReleaseSendTheSetOneBytes) {
  const KeyCase& c = GetParam();
  const NamedKey* key = find_key(c.name);
  ASSERT_NE(key, nullptr) << c.name;
  EXPECT_EQ(press_bytes(*key), c.press) << c.name;
  EXPECT_EQ(release_bytes(*key), c.release) << c.name;
}

// A release is the press with 0x80 added to the code, after the same prefix: esc 0x01 gives 0x81,
// and rctrl 0xE0 0x1D gives 0xE0 0x9D. Pause is the exception, with its release codes already
// inside the press. The name generator may yield only letters, digits and underscores, as gtest
// requires of test names.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBytes,
    ::testing::Values(
        KeyCase{"esc", {0x01}, {0x81}}, KeyCase{"1", {0x02}, {0x82}}, KeyCase{"0", {0x0B}, {0x8B}},
        KeyCase{"minus", {0x0C}, {0x8C}}, KeyCase{"backspace", {0x0E}, {0x8E}},
        KeyCase{"tab", {0x0F}, {0x8F}}, KeyCase{"enter", {0x1C}, {0x9C}},
        KeyCase{"lctrl", {0x1D}, {0x9D}}, KeyCase{"lshift", {0x2A}, {0xAA}},
        KeyCase{"comma", {0x33}, {0xB3}}, KeyCase{"rshift", {0x36}, {0xB6}},
        KeyCase{"lalt", {0x38}, {0xB8}}, KeyCase{"space", {0x39}, {0xB9}},
        KeyCase{"f1", {0x3B}, {0xBB}}, KeyCase{"f10", {0x44}, {0xC4}},
        KeyCase{"f11", {0x57}, {0xD7}}, KeyCase{"f12", {0x58}, {0xD8}},
        KeyCase{"kp_enter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        KeyCase{"rctrl", {0xE0, 0x1D}, {0xE0, 0x9D}}, KeyCase{"up", {0xE0, 0x48}, {0xE0, 0xC8}},
        KeyCase{"down", {0xE0, 0x50}, {0xE0, 0xD0}}, KeyCase{"left", {0xE0, 0x4B}, {0xE0, 0xCB}},
        KeyCase{"right", {0xE0, 0x4D}, {0xE0, 0xCD}},
        KeyCase{"pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}}),
    [](const auto& c) { return std::string("key_") + c.param.name; });

// The letter and digit rows as the keyboard lays them out: each row's codes run on without a gap.
TEST(Keys, LetterAndDigitRowsFollowTheKeyboard) {
  struct Row {
    const char* keys;
    std::uint8_t first;
  };
  for (const Row row : {Row{"1234567890", 0x02}, Row{"qwertyuiop", 0x10}, Row{"asdfghjkl", 0x1E},
                        Row{"zxcvbnm", 0x2C}}) {
    for (int i = 0; row.keys[i]; ++i) {
      const NamedKey* key = find_key(std::string(1, row.keys[i]));
      ASSERT_NE(key, nullptr) << row.keys[i];
      // The place in the row is the offset from its first code: "t" is at index 4 of its row, so
      // 0x10 + 4 = 0x14, and "0" ends the digits at 0x02 + 9 = 0x0B.
      EXPECT_EQ(press_bytes(*key), Bytes{static_cast<std::uint8_t>(row.first + i)}) << row.keys[i];
    }
  }
}

TEST(Keys, NoTwoKeysShareANameOrTheirBytes) {
  std::set<std::string_view> names;
  std::set<Bytes> presses;
  for (const NamedKey& key : all_keys()) {
    // insert reports false in second when the value is already there, so the message names the
    // later of two clashing keys.
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_TRUE(presses.insert(press_bytes(key)).second) << key.name;
  }
}

TEST(Keys, UnknownNamesAreNotKeys) {
  EXPECT_EQ(find_key("escape"), nullptr);
  EXPECT_EQ(find_key(""), nullptr);
  EXPECT_EQ(find_key("f13"), nullptr);
  // The script parser folds case before it asks.
  EXPECT_EQ(find_key("Esc"), nullptr);
}

}  // namespace
}  // namespace quellix::common
