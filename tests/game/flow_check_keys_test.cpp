// The per-frame key dispatch: ESC opens the menu, and the level-skip key "1" follows it.
#include <gtest/gtest.h>

#include <cstdint>

#include "buffer_probe.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::at;
using testing::FakeHost;

constexpr std::uint8_t kEsc = 1, kOne = 2, kA = 30;
constexpr unsigned char kMenuColour = 77;

// What the game looked like while the menu was open.
struct MenuSeen {
  bool seen = false;
  std::int16_t valikko = 0;
  unsigned char menu_pixel = 0;
  std::int16_t palloja = 0;
};

class CheckKeys : public ::testing::Test {
 protected:
  CheckKeys() {
    // A menu that does not close ends the run instead of hanging it.
    game_.host.limit_us = 2000000;
    vanha_i9 = pc::getvect(9);
    setvect(9, uusi_i9);
    // The menu picture and its highlighted items on the sheet.
    box(0, 121, 180, 200, kMenuColour, 0);
    palloja = 3;
    life = 2;
    life2 = 0;
    click = 7;
    score = 1234;
    lopetus = 2;
  }

  // ESC goes down with "1"; in the menu ESC is released, pressed again at 5 ms and released
  // at 6 ms, which leaves the menu.
  void open_and_leave_menu() {
    FakeHost::key_down(kEsc);
    FakeHost::key_down(kOne);
    game_.host.at(1000, [] { FakeHost::key_up(kEsc); });
    game_.host.at(5000, [this] {
      menu_.seen = true;
      menu_.valikko = valikko;
      menu_.menu_pixel = pixel[at(20, 30)];
      menu_.palloja = palloja;
      FakeHost::key_down(kEsc);
    });
    game_.host.at(6000, [] { FakeHost::key_up(kEsc); });
  }

  void expect_menu_ran() {
    ASSERT_TRUE(menu_.seen);
    EXPECT_EQ(menu_.valikko, 2);
    EXPECT_EQ(menu_.menu_pixel, kMenuColour);
    EXPECT_EQ(menu_.palloja, 3) << "the level skip came before the menu";
    EXPECT_EQ(lopetus, 3);
    EXPECT_EQ(valikko, 0);
  }

  testing::GameTest game_;
  MenuSeen menu_;
};

TEST_F(CheckKeys, MenuComesFirstThenTheLevelSkipWhileOneIsStillDown) {
  open_and_leave_menu();
  check_keys();
  expect_menu_ran();
  EXPECT_EQ(palloja, 4);
  EXPECT_EQ(life, 10);
  EXPECT_EQ(life2, 10);
  EXPECT_EQ(click, 7);
  EXPECT_EQ(score, 1234u);
  EXPECT_GE(game_.host.now_us(), 6000u + 200000u);
  // The new level read the clock after the wait; the clock moves in ticks of 55 ms.
  EXPECT_GE(t.ti_sec * 100 + t.ti_hund, 15);
}

TEST_F(CheckKeys, OneReleasedInTheMenuSkipsNothing) {
  open_and_leave_menu();
  game_.host.at(3000, [] { FakeHost::key_up(kOne); });
  check_keys();
  expect_menu_ran();
  EXPECT_EQ(palloja, 3);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(life2, 0);
  EXPECT_LT(game_.host.now_us(), 200000u);
}

TEST_F(CheckKeys, QuitChosenInTheMenuStillLetsTheLevelSkipRun) {
  FakeHost::key_down(kEsc);
  FakeHost::key_down(kOne);
  game_.host.at(1000, [] { FakeHost::key_up(kEsc); });
  // A click on the quit item.
  game_.host.at(2000, [] { FakeHost::mouse(50, 97); });
  game_.host.at(3000, [] { FakeHost::mouse(50, 97, 1); });
  game_.host.at(4000, [] { FakeHost::mouse(50, 97); });
  check_keys();
  EXPECT_EQ(lopetus, 1);
  EXPECT_EQ(palloja, 4);
  EXPECT_EQ(life, 10);
  EXPECT_EQ(life2, 10);
}

TEST_F(CheckKeys, OneHeldSkipsALevelInEveryFrameWithoutTheMenu) {
  FakeHost::key_down(kOne);
  check_keys();
  EXPECT_EQ(lopetus, 2) << "the menu ran";
  EXPECT_EQ(palloja, 4);
  EXPECT_EQ(life, 10);
  EXPECT_EQ(life2, 10);
  EXPECT_GE(game_.host.now_us(), 200000u);
  life = 1;
  check_keys();
  EXPECT_EQ(palloja, 5);
  EXPECT_EQ(life, 10);
  EXPECT_GE(game_.host.now_us(), 400000u);
  EXPECT_EQ(click, 7);
  EXPECT_EQ(score, 1234u);
}

TEST_F(CheckKeys, InstallsTheGamesKeyboardRoutineInEveryCall) {
  for (int call = 0; call < 2; ++call) {
    setvect(9, vanha_i9);
    check_keys();
    EXPECT_EQ(pc::getvect(9), &uusi_i9) << "call " << call;
    FakeHost::key_down(kA);
    EXPECT_EQ(napit[kA], 1) << "call " << call;
    FakeHost::key_up(kA);
  }
  EXPECT_EQ(palloja, 3);
  EXPECT_EQ(lopetus, 2);
}

}  // namespace
}  // namespace quellix
