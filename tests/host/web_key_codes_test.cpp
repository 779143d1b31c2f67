#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.h"
#include "key_codes.h"

namespace quellix::web {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const common::ScanBytes& scan) { return Bytes(scan.begin(), scan.end()); }

struct KeyCase {
  std::string_view code;
  std::string_view key;
  Bytes make;
  Bytes brk;
};

// "KeyQ types a", "KeyA types d1 84": the code, and what the key types, its bytes in hex where
// they are not a letter or a digit.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.code.empty() ? "no code" : c.code) << " types";
  bool in_word = false;
  for (const char ch : c.key) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x80 && std::isalnum(u)) {
      *os << (in_word ? "" : " ") << ch;
      in_word = true;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02x", u);
      *os << hex;
      in_word = false;
    }
  }
}

class BrowserKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKey, SendsTheSetOneBytesOfItsPcKey) {
  const common::PcKey pc = pc_key(GetParam().code, GetParam().key);
  EXPECT_EQ(bytes(common::make_bytes(pc)), GetParam().make);
  EXPECT_EQ(bytes(common::break_bytes(pc)), GetParam().brk);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKey,
    ::testing::Values(
        // Letters go by what the key types: a French keyboard's A sits where the US Q is.
        KeyCase{"KeyQ", "a", {0x1E}, {0x9E}}, KeyCase{"KeyA", "q", {0x10}, {0x90}},
        KeyCase{"KeyZ", "Z", {0x2C}, {0xAC}}, KeyCase{"KeyW", "z", {0x2C}, {0xAC}},
        // A key whose letter the PC cannot type goes by its place.
        KeyCase{"KeyA", "\xD1\x84", {0x1E}, {0x9E}}, KeyCase{"Digit1", "!", {0x02}, {0x82}},
        KeyCase{"Digit2", "\xC3\xA9", {0x03}, {0x83}}, KeyCase{"Escape", "Escape", {0x01}, {0x81}},
        KeyCase{"Enter", "Enter", {0x1C}, {0x9C}}, KeyCase{"Space", " ", {0x39}, {0xB9}},
        KeyCase{"Backspace", "Backspace", {0x0E}, {0x8E}},
        KeyCase{"IntlBackslash", "<", {0x56}, {0xD6}}, KeyCase{"F12", "F12", {0x58}, {0xD8}},
        KeyCase{"Numpad7", "Home", {0x47}, {0xC7}},
        // The 101-key keyboard's own keys come behind 0xE0.
        KeyCase{"NumpadEnter", "Enter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        KeyCase{"ArrowUp", "ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
        KeyCase{"ArrowLeft", "ArrowLeft", {0xE0, 0x4B}, {0xE0, 0xCB}},
        KeyCase{"ControlRight", "Control", {0xE0, 0x1D}, {0xE0, 0x9D}},
        KeyCase{"AltRight", "AltGraph", {0xE0, 0x38}, {0xE0, 0xB8}},
        KeyCase{"NumpadDivide", "/", {0xE0, 0x35}, {0xE0, 0xB5}},
        KeyCase{"Delete", "Delete", {0xE0, 0x53}, {0xE0, 0xD3}},
        KeyCase{"MetaLeft", "Meta", {0xE0, 0x5B}, {0xE0, 0xDB}},
        KeyCase{"OSLeft", "OS", {0xE0, 0x5B}, {0xE0, 0xDB}},
        KeyCase{"PrintScreen", "PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        // Pause sends everything at once and nothing when it comes up.
        KeyCase{"Pause", "Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        // Keys the PC keyboard does not have send nothing.
        KeyCase{"Lang1", "HangulMode", {}, {}}, KeyCase{"", "Unidentified", {}, {}},
        KeyCase{"MediaPlayPause", "MediaPlayPause", {}, {}}),
    quellix::testing::CaseName());

TEST(BrowserKeyPosition, EachKnownCodeHasAPlaceOfItsOwn) {
  const std::string_view codes[] = {"Escape", "KeyA", "KeyQ", "ArrowUp", "Numpad8", "Pause"};
  std::vector<int> seen;
  for (std::string_view code : codes) {
    const int position = code_position(code);
    ASSERT_GE(position, 0) << code;
    for (int other : seen) EXPECT_NE(position, other) << code;
    seen.push_back(position);
  }
  EXPECT_EQ(code_position("Lang1"), -1);
  EXPECT_EQ(code_position("keya"), -1) << "codes are matched exactly";
}

}  // namespace
}  // namespace quellix::web
