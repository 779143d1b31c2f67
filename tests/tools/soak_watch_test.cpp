// The soak's watch on the field: it must see every way the border can be broken, in the map or
// on the screen, and none of the things the game lawfully draws over it.
#include "soak_watch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

constexpr unsigned char kBackground = 77;
constexpr unsigned char kBall = 30;

void paint(int x, int y, unsigned char value) {
  kuva[1][y * 320 + x] = value;
  pixel[y * 320 + x] = value;
}

// A level as it starts: the border in the map and on the screen, the background behind.
class Watch : public ::testing::Test {
 protected:
  Watch() {
    std::memset(kuva[3], kBackground, 64000);
    for (int x = 0; x < 320; ++x) paint(x, 0, colour_wall), paint(x, 199, colour_wall);
    for (int y = 0; y < 200; ++y) paint(0, y, colour_wall), paint(319, y, colour_wall);
    hiirix = old_hiirix = 160;
    hiiriy = old_hiiriy = 100;
    palloja = 0;
  }
  testing::GameTest game_;
};

struct Case {
  const char* name;
  std::function<void()> change;
  bool fault;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WatchCases : public Watch, public ::testing::WithParamInterface<Case> {};

TEST_P(WatchCases, SeesWhatBreaksTheBorderAndNothingElse) {
  GetParam().change();
  EXPECT_EQ(!soak::border_fault().empty(), GetParam().fault) << soak::border_fault();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchCases,
    ::testing::Values(
        Case{"AsTheLevelStarts", [] {}, false},
        // A capture copies the background onto the border it reaches.
        Case{"Captured", [] { paint(0, 120, kBackground); }, false},
        Case{"HoleInTheMap", [] { paint(0, 120, colour_free); }, true},
        Case{"HoleOnTheScreenOnly", [] { pixel[120 * 320] = 0; }, true},
        Case{"GrowingWallOnTheBorder", [] { paint(319, 12, colour_growing); }, true},
        Case{"StrayPixelOnTheScreen", [] { pixel[120 * 320 + 319] = kBall; }, true},
        Case{"BallOnTheBorder",
             [] {
               palloja = 1;
               pallox[0] = 3150;
               palloy[0] = 1200;
               pixel[122 * 320 + 319] = kBall;
             },
             false},
        // Drawn at x = 318, the cursor's last columns land at the start of the next row.
        Case{"CursorPastTheRightEdge",
             [] {
               hiirix = 318;
               hiiriy = 78;
               pixel[79 * 320] = kBall;
             },
             false},
        Case{"StatusTextOnTheTopRow", [] { pixel[40] = kBall; }, false}),
    [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

// Once the game has ended by itself, the machine is as it found it.
TEST_F(Watch, AnEndIsCleanOnlyInTextModeWithTheOldKeyboardRoutineAndNoPictures) {
  const pc::isr system = pc::getvect(9);
  pc::setvect(9, uusi_i9);
  EXPECT_NE(soak::end_fault(), "");  // still in mode 19, the game's keyboard routine installed
  pc::textmode(pc::kModeText);
  EXPECT_NE(soak::end_fault().find("keyboard"), std::string::npos);
  pc::setvect(9, system);
  EXPECT_NE(soak::end_fault().find("picture buffer 0"), std::string::npos);
  testing::free_game_buffers();
  EXPECT_EQ(soak::end_fault(), "");
}

// The watch looks only while the game is in play: a message box may cover anything.
TEST_F(Watch, LooksAwayWhileAMessageBoxIsShown) {
  headless::Script script;
  script.end_us = 60'000'000;
  soak::WatchHost host(script, headless::RunOptions{});
  paint(0, 120, colour_free);
  lopetus = 2;
  valikko = 1;
  host.wait_until(1000);
  EXPECT_EQ(host.checked(), 0u);
  valikko = 0;
  EXPECT_THROW(host.wait_until(2000), pc::ProgramEnd);
  EXPECT_EQ(host.checked(), 1u);
  EXPECT_NE(host.finding().find("(0, 120)"), std::string::npos) << host.finding();
}

}  // namespace
}  // namespace quellix
