// The starfield: fifty stars drifting left over the black of the screen, and the frame's wait.
#include <gtest/gtest.h>

#include <ostream>

#include "case_names.h"
#include "field_setup.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using namespace playfield_test;

class Stars : public ::testing::Test {
 protected:
  Stars() {
    // Every star but the one under test drifts slowly on row 202, in screen memory nobody sees
    // and no test looks at.
    for (int k = 0; k < kStars; ++k) {
      starx[k] = 10 + 6 * k;
      stary[k] = 202;
      starc[k] = 220;
    }
  }
  static void star(double x, double y, int colour) {
    starx[0] = x;
    stary[0] = y;
    starc[0] = colour;
  }
  testing::GameTest game_;
};

// The brightest star moves half a pixel: from (100.2, 50) to (99.7, 50), column 100 to 99.
struct StepCase {
  unsigned char old_pixel, new_pixel;
  unsigned char want_old, want_new;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "old pixel " << static_cast<int>(c.old_pixel) << " new pixel "
      << static_cast<int>(c.new_pixel);
}

class StarStep : public Stars, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StarStep, ClearsPixelsFrom220AndDrawsOnlyOnBlack) {
  const StepCase& c = GetParam();
  star(100.2, 50, 229);
  screen_at(100, 50) = c.old_pixel;
  screen_at(99, 50) = c.new_pixel;
  move_stars();
  EXPECT_DOUBLE_EQ(starx[0], 99.7);
  EXPECT_EQ(screen_at(100, 50), c.want_old);
  EXPECT_EQ(screen_at(99, 50), c.want_new);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarStep,
                         ::testing::Values(StepCase{0, 0, 0, 229}, StepCase{13, 0, 13, 229},
                                           StepCase{219, 0, 219, 229}, StepCase{220, 0, 0, 229},
                                           StepCase{229, 0, 0, 229},
                                           StepCase{255, 0, 0, 229},  // whatever drew it
                                           StepCase{0, 13, 0, 13}, StepCase{0, 37, 0, 37},
                                           StepCase{0, 220, 0, 220}, StepCase{0, 255, 0, 255}),
                         testing::CaseName());

class StarSpeed : public Stars, public ::testing::WithParamInterface<int> {};

TEST_P(StarSpeed, BrighterStarsMoveFaster) {
  const int colour = GetParam();
  star(100.0, 50, colour);
  move_stars();
  EXPECT_DOUBLE_EQ(starx[0], 100.0 - (colour - 219) / 20.0);
  EXPECT_EQ(stary[0], 50);
  EXPECT_EQ(starc[0], colour);
}

INSTANTIATE_TEST_SUITE_P(Colours, StarSpeed, ::testing::Range(220, 230));

// At 0.0 or less the star goes back to x = 320.0; the pixel it was just drawn on is cleared
// again, as is anything of 220 or more there. The index is the integer part of y * 320 + x, so
// an x just below 0 is column 319 of the row above.
struct WrapCase {
  const char* name;
  double x;
  int index;
  unsigned char before, after;
  double want_x;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class StarWrap : public Stars, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(StarWrap, GoesBackTo320) {
  const WrapCase& c = GetParam();
  star(c.x, 50, 229);
  pixel[c.index] = c.before;
  move_stars();
  EXPECT_EQ(pixel[c.index], c.after);
  EXPECT_EQ(starx[0], c.want_x);
  EXPECT_EQ(stary[0], 50);
  EXPECT_EQ(starc[0], 229);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarWrap,
    ::testing::Values(WrapCase{"BelowZeroDrawnThenCleared", 0.3, 49 * 320 + 319, 0, 0, 320.0},
                      WrapCase{"BelowZeroClearsBright", 0.3, 49 * 320 + 319, 230, 0, 320.0},
                      WrapCase{"BelowZeroKeepsWall", 0.3, 49 * 320 + 319, 13, 13, 320.0},
                      WrapCase{"ExactlyZero", 0.5, 50 * 320, 0, 0, 320.0},
                      WrapCase{"JustAboveZero", 0.55, 50 * 320, 0, 229, 0.55 - 0.5}),
    [](const ::testing::TestParamInfo<WrapCase>& c) { return c.param.name; });

// x = 320 is column 0 of the next row; behind the border the star shows from column 318 on.
TEST_F(Stars, AfterTheWrapTheStarCrossesTheBorderFirst) {
  star(320.0, 50, 229);
  screen_at(0, 51) = 225;  // cleared: the star's place at x = 320
  screen_at(319, 50) = colour_wall;
  move_stars();
  EXPECT_EQ(screen_at(0, 51), 0);
  EXPECT_EQ(screen_at(319, 50), colour_wall);
  EXPECT_DOUBLE_EQ(starx[0], 319.5);
  move_stars();
  EXPECT_EQ(screen_at(319, 50), colour_wall);
  EXPECT_EQ(screen_at(318, 50), 0);
  move_stars();
  EXPECT_EQ(screen_at(318, 50), 229);
}

TEST_F(Stars, StarOnRow200IsDrawnOffTheVisibleScreen) {
  star(100.2, 200, 229);
  move_stars();
  EXPECT_EQ(pc::vga_ram[64000 + 99], 229);
  for (int k = 0; k < 64000; ++k) ASSERT_EQ(pixel[k], 0) << k;
}

TEST_F(Stars, StarOnRow199StaysBehindTheBorder) {
  for (int x = 0; x < 320; ++x) screen_at(x, 199) = colour_wall;
  star(100.2, 199, 229);
  for (int call = 0; call < 10; ++call) move_stars();
  for (int x = 0; x < 320; ++x) EXPECT_EQ(screen_at(x, 199), colour_wall) << x;
}

// The wait comes after the stars have moved, and it is the frame's 10 ms.
TEST_F(Stars, WaitsTenMillisecondsAfterMoving) {
  star(100.2, 50, 229);
  const auto start = game_.host.now_us();
  unsigned char seen = 0;
  game_.host.at(start + 5000, [&] { seen = screen_at(99, 50); });
  move_stars();
  EXPECT_EQ(seen, 229);
  EXPECT_EQ(game_.host.now_us() - start, 10000u);
}

}  // namespace
}  // namespace quellix
