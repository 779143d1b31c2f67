// Polling the mouse driver: screen coordinates and button flags, refreshed only by H_lue.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "game_state.h"
#include "machine.h"
#include "mouse.h"

namespace quellix {
namespace {

using testing::FakeHost;

struct Horizontal {
  int driver_x;
  int screen_x;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// Horizontal.
void PrintTo(const Horizontal& c, std::ostream* os) {
  *os << "driver x " << c.driver_x << " screen x " << c.screen_x;
}

class MouseX : public ::testing::TestWithParam<Horizontal> {
 protected:
  testing::GameTest game_;
};

// pc::set_mouse takes the driver's own coordinates, where only x is doubled: y must come through
// unchanged.
TEST_P(MouseX, IsHalfTheDriversPosition) {
  pc::set_mouse(0, GetParam().driver_x, 199);
  H_lue();
  EXPECT_EQ(hiirix, GetParam().screen_x);
  EXPECT_EQ(hiiriy, 199);
}

// Odd positions round down: 639 and 638 both give 319, and 3 gives 1. The driver position makes up
// the test name, so it must not occur twice.
INSTANTIATE_TEST_SUITE_P(Positions, MouseX,
                         ::testing::Values(Horizontal{639, 319}, Horizontal{638, 319},
                                           Horizontal{1, 0}, Horizontal{0, 0}, Horizontal{3, 1}),
                         [](const auto& c) { return "X" + std::to_string(c.param.driver_x); });

// The driver's button word and the flags expected from it: bit 0 left, bit 1 right, bit 2 middle.
struct Buttons {
  std::uint16_t bits;
  std::uint16_t left, right, middle;
};

void PrintTo(const Buttons& c, std::ostream* os) { *os << "bits " << c.bits; }

class MouseButtons : public ::testing::TestWithParam<Buttons> {
 protected:
  testing::GameTest game_;
};

// All three flags are set by a first poll, so a flag that H_lue only sets and does not clear would
// show up.
TEST_P(MouseButtons, EachBitIsOneFlag) {
  const Buttons& b = GetParam();
  // Flags standing from an earlier poll must not survive this one.
  pc::set_mouse(7, 0, 0);
  H_lue();
  pc::set_mouse(b.bits, 100, 50);
  H_lue();
  EXPECT_EQ(hiiri.n[0].nyt, b.left);
  EXPECT_EQ(hiiri.n[1].nyt, b.right);
  EXPECT_EQ(hiiri.n[2].nyt, b.middle);
}

INSTANTIATE_TEST_SUITE_P(Bits, MouseButtons,
                         ::testing::Values(Buttons{0, 0, 0, 0}, Buttons{1, 1, 0, 0},
                                           Buttons{2, 0, 1, 0}, Buttons{3, 1, 1, 0},
                                           Buttons{4, 0, 0, 1}),
                         [](const auto& c) { return "Bits" + std::to_string(c.param.bits); });

// FakeHost::mouse takes screen coordinates, so x is compared without halving.
TEST(MousePoll, GlobalsHoldTheLatestPollHoweverTheMouseMoves) {
  testing::GameTest game;
  FakeHost::mouse(10, 20, 1);
  H_lue();
  // The mouse moves while the game waits, and again at once.
  game.host.after(1000, [] { FakeHost::mouse(200, 150, 2); });
  // The wait lets the scheduled move happen; the move after it takes effect at once. Neither may
  // reach the globals without a poll.
  delay(5);
  FakeHost::mouse(300, 190, 4);
  EXPECT_EQ(hiirix, 10);
  EXPECT_EQ(hiiriy, 20);
  EXPECT_EQ(hiiri.n[0].nyt, 1);
  EXPECT_EQ(hiiri.n[1].nyt, 0);
  EXPECT_EQ(hiiri.n[2].nyt, 0);

  // The poll picks up the current state alone: x is 300 and only the middle button is down, with
  // nothing left of the move to 200 in between.
  H_lue();
  EXPECT_EQ(hiirix, 300);
  EXPECT_EQ(hiiriy, 190);
  EXPECT_EQ(hiiri.n[0].nyt, 0);
  EXPECT_EQ(hiiri.n[2].nyt, 1);
}

}  // namespace
}  // namespace quellix
