/*
 * Checks the bytes that a PC keyboard would send for a key, starting from SDL's keycode and
 * scancode. pc_key chooses the PC key from the two codes, and make_bytes, repeat_bytes and
 * break_bytes turn that key into the sequences for press, auto-repeat and release. Ordinary keys
 * are rows of one table run through a parameterized test, which takes the repeat to be the same as
 * the press. Pause and Print Screen break that rule, so they have tests of their own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "keymap.h"

namespace quellix::sdl {
namespace {

using common::break_bytes;
using common::make_bytes;
using common::PcKey;
using common::repeat_bytes;
using common::ScanBytes;

// Lets gtest compare length and content in one go and print the bytes when they differ.
std::vector<std::uint8_t> as_vector(const ScanBytes& b) { return {b.begin(), b.end()}; }

// One row of the table: the two codes SDL reports for a key and the bytes expected for it. Empty
// make and brk mean that the key sends nothing at all.
struct KeyCase {
  // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
  // and underscores, as gtest demands.
  const char* name;
  SDL_Keycode keycode;
  SDL_Scancode scancode;
  // Expected for the press and for each auto-repeat.
  std::vector<std::uint8_t> make;
  // The make code with its top bit set: 0x1E becomes 0x9E. After a 0xE0 prefix only the second
  // byte changes, so E0 48 becomes E0 C8.
  std::vector<std::uint8_t> brk;
};

// gtest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace. Without
// it a failure would show the struct as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyBytes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBytes, PressAndReleaseSendTheKeyboardsBytes) {
  const KeyCase& c = GetParam();
  // Both codes are needed: SDLK_a at the US Q position must give A's 0x1E, while the ampersand at
  // the position of 1 must give that position's 0x02.
  const PcKey key = pc_key(c.keycode, c.scancode);
  EXPECT_EQ(as_vector(make_bytes(key)), c.make);
  EXPECT_EQ(as_vector(repeat_bytes(key)), c.make);
  EXPECT_EQ(as_vector(break_bytes(key)), c.brk);
}

INSTANTIATE_TEST_SUITE_P(
    Set1, KeyBytes,
    ::testing::Values(
        // Letters follow the layout: on AZERTY the key at the US Q position prints A.
        KeyCase{"azerty_a", SDLK_a, SDL_SCANCODE_Q, {0x1E}, {0x9E}},
        KeyCase{"azerty_q", SDLK_q, SDL_SCANCODE_A, {0x10}, {0x90}},
        KeyCase{"azerty_m", SDLK_m, SDL_SCANCODE_SEMICOLON, {0x32}, {0xB2}},
        KeyCase{"qwertz_y", SDLK_y, SDL_SCANCODE_Z, {0x15}, {0x95}},
        KeyCase{"us_z", SDLK_z, SDL_SCANCODE_Z, {0x2C}, {0xAC}},
        // Anything that is not a letter a-z goes by position.
        KeyCase{"azerty_digit_row", SDLK_AMPERSAND, SDL_SCANCODE_1, {0x02}, {0x82}},
        KeyCase{"cyrillic_letter", 0x0444, SDL_SCANCODE_A, {0x1E}, {0x9E}},
        KeyCase{"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        KeyCase{"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        KeyCase{"space", SDLK_SPACE, SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        KeyCase{"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
        KeyCase{"left_shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
        KeyCase{"right_shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
        KeyCase{"left_ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
        KeyCase{"left_alt", SDLK_LALT, SDL_SCANCODE_LALT, {0x38}, {0xB8}},
        KeyCase{"f10", SDLK_F10, SDL_SCANCODE_F10, {0x44}, {0xC4}},
        KeyCase{"f12", SDLK_F12, SDL_SCANCODE_F12, {0x58}, {0xD8}},
        KeyCase{"iso_extra_key", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
        KeyCase{"keypad_8", SDLK_KP_8, SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        KeyCase{"keypad_star", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
        // The doubled keys of the 101-key keyboard share a code and add 0xE0.
        KeyCase{"keypad_enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        KeyCase{"right_ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
        KeyCase{"right_alt", SDLK_RALT, SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        KeyCase{"up", SDLK_UP, SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
        KeyCase{"down", SDLK_DOWN, SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
        KeyCase{"left", SDLK_LEFT, SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
        KeyCase{"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
        KeyCase{"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
        KeyCase{"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
        KeyCase{"home", SDLK_HOME, SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
        KeyCase{"end", SDLK_END, SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
        KeyCase{"page_up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
        KeyCase{"page_down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
        KeyCase{"keypad_slash", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
        // Keys the PC keyboard does not have send nothing.
        KeyCase{"f13", SDLK_F13, SDL_SCANCODE_F13, {}, {}},
        KeyCase{"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, {}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

// The press already holds the release: E1 1D 45 is followed by the same codes with the top bit
// set, E1 9D C5. Nothing is left to send later, so repeat and break must be empty.
TEST(KeyBytes, PauseSendsItsWholeSequenceOnThePressAndNothingElse) {
  const PcKey pause = pc_key(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  EXPECT_EQ(as_vector(make_bytes(pause)),
            (std::vector<std::uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
  EXPECT_TRUE(as_vector(repeat_bytes(pause)).empty());
  EXPECT_TRUE(as_vector(break_bytes(pause)).empty());
  // Num Lock shares the code 0x45 but is a key of its own.
  EXPECT_EQ(as_vector(make_bytes(pc_key(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR))),
            (std::vector<std::uint8_t>{0x45}));
}

// The press puts E0 2A, left Shift's code with a prefix, before the key's own E0 37. A repeat
// sends the key alone, as the fake shift is still down. The release undoes both in reverse order,
// E0 B7 and then E0 AA.
TEST(KeyBytes, PrintScreenWrapsItselfInAFakeShift) {
  const PcKey key = pc_key(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN);
  EXPECT_EQ(as_vector(make_bytes(key)), (std::vector<std::uint8_t>{0xE0, 0x2A, 0xE0, 0x37}));
  EXPECT_EQ(as_vector(repeat_bytes(key)), (std::vector<std::uint8_t>{0xE0, 0x37}));
  EXPECT_EQ(as_vector(break_bytes(key)), (std::vector<std::uint8_t>{0xE0, 0xB7, 0xE0, 0xAA}));
}

}  // namespace
}  // namespace quellix::sdl
