// The desktop's keys held down: the shared HeldKeys fed with keys as the desktop's keymap makes
// them from SDL's keycodes and scancodes (the scancode is the key's position), so that two keys
// of one PC key on another layout are seen to keep it down together.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "held_keys.h"
#include "keymap.h"

namespace quellix::sdl {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint64_t kMin = common::HeldKeys::kMinPressUs;

class KeyboardTest : public ::testing::Test {
 protected:
  // The bytes sent since the last call.
  Bytes sent() { return std::exchange(sent_, {}); }

  Bytes sent_;
  common::HeldKeys keyboard_{[this](std::uint8_t b) { sent_.push_back(b); }};
  const common::PcKey a_ = pc_key(SDLK_a, SDL_SCANCODE_A);
  const common::PcKey up_ = pc_key(SDLK_UP, SDL_SCANCODE_UP);
};

TEST_F(KeyboardTest, AHeldKeySendsMakeRepeatsAndBreak) {
  keyboard_.press(SDL_SCANCODE_A, a_, 0);
  EXPECT_EQ(sent(), (Bytes{0x1E}));
  keyboard_.repeat(SDL_SCANCODE_A);
  keyboard_.repeat(SDL_SCANCODE_A);
  EXPECT_EQ(sent(), (Bytes{0x1E, 0x1E}));
  keyboard_.release(SDL_SCANCODE_A, 500000);
  EXPECT_EQ(sent(), (Bytes{0x9E}));
  keyboard_.send_due(10 * kMin);
  keyboard_.release_all();
  EXPECT_EQ(sent(), Bytes{});
}

TEST_F(KeyboardTest, ATapIsHeldUntilTheGameCanHaveSeenIt) {
  keyboard_.press(SDL_SCANCODE_UP, up_, 1000);
  keyboard_.release(SDL_SCANCODE_UP, 1000);
  EXPECT_EQ(sent(), (Bytes{0xE0, 0x48}));
  keyboard_.send_due(1000 + kMin - 1);
  EXPECT_EQ(sent(), Bytes{});
  keyboard_.repeat(SDL_SCANCODE_UP);  // up already: no more makes
  EXPECT_EQ(sent(), Bytes{});
  keyboard_.send_due(1000 + kMin);
  EXPECT_EQ(sent(), (Bytes{0xE0, 0xC8}));
  keyboard_.send_due(1000 + 2 * kMin);
  EXPECT_EQ(sent(), Bytes{});
}

// On AZERTY the M key (at the US semicolon's place) and the comma key (at the US M's place) are
// both the PC's M: letting go of one leaves the code down while the other is held.
TEST_F(KeyboardTest, TwoKeysOfOnePcKeyKeepItDownUntilBothAreUp) {
  const common::PcKey m_key = pc_key(SDLK_m, SDL_SCANCODE_SEMICOLON);
  const common::PcKey comma_key = pc_key(SDLK_COMMA, SDL_SCANCODE_M);
  ASSERT_EQ(m_key, comma_key);
  keyboard_.press(SDL_SCANCODE_SEMICOLON, m_key, 0);
  keyboard_.press(SDL_SCANCODE_M, comma_key, 100000);
  EXPECT_EQ(sent(), (Bytes{0x32, 0x32}));
  keyboard_.release(SDL_SCANCODE_SEMICOLON, 200000);
  EXPECT_EQ(sent(), Bytes{});
  keyboard_.repeat(SDL_SCANCODE_M);
  EXPECT_EQ(sent(), (Bytes{0x32}));
  keyboard_.release(SDL_SCANCODE_M, 300000);
  EXPECT_EQ(sent(), (Bytes{0xB2}));

  // A quick tap of one while the other is held: its waiting break is dropped, not sent late.
  keyboard_.press(SDL_SCANCODE_M, comma_key, 400000);
  keyboard_.press(SDL_SCANCODE_SEMICOLON, m_key, 401000);
  keyboard_.release(SDL_SCANCODE_SEMICOLON, 402000);
  keyboard_.send_due(402000 + kMin);
  EXPECT_EQ(sent(), (Bytes{0x32, 0x32}));
  keyboard_.release(SDL_SCANCODE_M, 500000);
  EXPECT_EQ(sent(), (Bytes{0xB2}));
}

TEST_F(KeyboardTest, PressingAgainFlushesTheWaitingBreakFirst) {
  keyboard_.press(SDL_SCANCODE_A, a_, 0);
  keyboard_.release(SDL_SCANCODE_A, 1000);
  keyboard_.press(SDL_SCANCODE_A, a_, 2000);
  EXPECT_EQ(sent(), (Bytes{0x1E, 0x9E, 0x1E}));
  keyboard_.send_due(2000 + kMin);  // held now: nothing is due
  EXPECT_EQ(sent(), Bytes{});
}

TEST_F(KeyboardTest, LosingTheKeyboardReleasesEveryKeyDownOrWaiting) {
  keyboard_.press(SDL_SCANCODE_A, a_, 0);
  keyboard_.press(SDL_SCANCODE_UP, up_, 0);
  keyboard_.release(SDL_SCANCODE_UP, 10);  // its break is waiting
  sent();
  keyboard_.release_all();
  Bytes bytes = sent();
  // One break for each, in either order.
  const bool a_first = bytes == Bytes{0x9E, 0xE0, 0xC8};
  const bool up_first = bytes == Bytes{0xE0, 0xC8, 0x9E};
  EXPECT_TRUE(a_first || up_first) << ::testing::PrintToString(bytes);
  keyboard_.release(SDL_SCANCODE_A, kMin * 10);
  keyboard_.send_due(kMin * 10);
  EXPECT_EQ(sent(), Bytes{});
}

TEST_F(KeyboardTest, TheReleaseMatchesThePressWhateverTheLayoutDoesMeanwhile) {
  // AZERTY: the key at the US Q position typed A; its break is A's.
  keyboard_.press(SDL_SCANCODE_Q, pc_key(SDLK_a, SDL_SCANCODE_Q), 0);
  keyboard_.release(SDL_SCANCODE_Q, kMin);
  EXPECT_EQ(sent(), (Bytes{0x1E, 0x9E}));
}

TEST_F(KeyboardTest, KeysThePcDoesNotHaveSendNothing) {
  keyboard_.press(SDL_SCANCODE_F13, pc_key(SDLK_F13, SDL_SCANCODE_F13), 0);
  keyboard_.repeat(SDL_SCANCODE_F13);
  keyboard_.release(SDL_SCANCODE_F13, kMin);
  keyboard_.release(SDL_SCANCODE_B, kMin);  // never pressed
  EXPECT_EQ(sent(), Bytes{});
}

TEST_F(KeyboardTest, PauseSendsNothingOnRelease) {
  keyboard_.press(SDL_SCANCODE_PAUSE, common::kPause, 0);
  keyboard_.release(SDL_SCANCODE_PAUSE, kMin);
  EXPECT_EQ(sent(), (Bytes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
}

}  // namespace
}  // namespace quellix::sdl
