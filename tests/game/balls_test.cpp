// The balls: erase, move, the sixteen probes of the top row and left column, the draw, and the
// animation that all balls share.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "case_names.h"
#include "field_setup.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using namespace playfield_test;

constexpr unsigned char kFrameColour = 100;  // frame k of the ball is a block of 100 + k

class Balls : public ::testing::Test {
 protected:
  Balls() {
    std::memset(kuva[0], kTransparent, 64000);
    for (int k = 0; k < 7; ++k)
      for (int y = 87; y <= 91; ++y)
        for (int x = 5 * k; x <= 5 * k + 4; ++x)
          kuva[0][y * 320 + x] = static_cast<unsigned char>(kFrameColour + k);
    palloja = 1;
    life = 5;
  }
  testing::GameTest game_;
};

// Ball at X = 100, Y = 50 after its step: it starts 2 tenths into its pixel and moves 5 tenths
// on each axis, so stepping back never leaves the pixel and every probe of the frame looks at
// the same places. A pixel of the probe set then shows how many probes read it: each one that
// finds 37 costs a bonus life, and each one flips its axis.
struct ProbeCase {
  int dx, dy;  // the solid pixel, relative to the ball's top-left pixel
  unsigned char colour;
  int hits;
  int x_flips, y_flips;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << "solid at x " << c.dx << " y " << c.dy << " colour " << static_cast<int>(c.colour);
}

class BallProbes : public Balls, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(BallProbes, EachProbeThatFindsSolidFlipsItsAxisAndEach37Hits) {
  const ProbeCase& c = GetParam();
  life2 = 100;  // the wall survives every touch, so every probe sees it
  put_ball(0, 1002, 502, 5, 5);
  map_at(100 + c.dx, 50 + c.dy) = c.colour;

  move_balls();

  EXPECT_EQ(100 - life2, c.hits);
  EXPECT_EQ(life, 5);
  EXPECT_EQ(pxs[0], c.x_flips % 2 ? -5 : 5);
  EXPECT_EQ(pys[0], c.y_flips % 2 ? -5 : 5);
  // Each flip takes the ball back by the new velocity: once back to the start, twice forward.
  EXPECT_EQ(pallox[0], c.x_flips % 2 ? 1002 : 1007);
  EXPECT_EQ(palloy[0], c.y_flips % 2 ? 502 : 507);
}

INSTANTIATE_TEST_SUITE_P(
    TopRowAndLeftColumn, BallProbes,
    ::testing::Values(ProbeCase{-1, 0, 37, 1, 1, 0},          // left, h = 4
                      ProbeCase{0, 0, 37, 2, 1, 1},           // left and up, h = 3
                      ProbeCase{1, 0, 37, 2, 2, 0},           // left h = 2 and right h = 1
                      ProbeCase{2, 0, 37, 2, 2, 0},           // left h = 1 and right h = 2
                      ProbeCase{3, 0, 37, 1, 1, 0},           // right, h = 3
                      ProbeCase{4, 0, 37, 1, 1, 0},           // right, h = 4
                      ProbeCase{0, -1, 37, 1, 0, 1},          // up, h = 4
                      ProbeCase{0, 1, 37, 2, 0, 2},           // up h = 2 and down h = 1
                      ProbeCase{0, 2, 37, 2, 0, 2},           // up h = 1 and down h = 2
                      ProbeCase{0, 3, 37, 1, 0, 1},           // down, h = 3
                      ProbeCase{0, 4, 37, 1, 0, 1},           // down, h = 4
                      ProbeCase{5, 0, 37, 0, 0, 0},           // past the top row
                      ProbeCase{0, 5, 37, 0, 0, 0},           // below the left column
                      ProbeCase{1, 1, 37, 0, 0, 0},           // inside the image, off the probes
                      ProbeCase{4, 4, 37, 0, 0, 0},           // the far corner of the image
                      ProbeCase{-1, -1, 37, 0, 0, 0},         // diagonally outside
                      ProbeCase{3, 0, colour_wall, 0, 1, 0},  // a wall turns, costs nothing
                      ProbeCase{0, 3, 99, 0, 0, 1}),
    testing::CaseName());  // so does captured ground

// Moves that cross a pixel boundary, so that a probe that steps the ball back changes where
// the later probes of the same frame look. Each case has one solid pixel that the frame must
// find and one decoy that only a wrong probe order or a stale position would find.
struct OrderCase {
  const char* name;
  int x10, y10, vx, vy;
  int solid_x, solid_y;  // found: the ball turns on that axis
  int decoy_x, decoy_y;  // where a later probe would look from the old position
  int want_x10, want_y10, want_vx, want_vy;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class BallProbeOrder : public Balls, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(BallProbeOrder, LaterProbesLookFromThePositionEarlierProbesLeft) {
  const OrderCase& c = GetParam();
  put_ball(0, c.x10, c.y10, c.vx, c.vy);
  map_at(c.solid_x, c.solid_y) = colour_wall;
  map_at(c.decoy_x, c.decoy_y) = colour_wall;

  move_balls();

  EXPECT_EQ(pallox[0], c.want_x10);
  EXPECT_EQ(palloy[0], c.want_y10);
  EXPECT_EQ(pxs[0], c.want_vx);
  EXPECT_EQ(pys[0], c.want_vy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallProbeOrder,
    ::testing::Values(
        // Moving left and up to (99, 49): the left probe of h = 4 turns it back to X = 100, so
        // the up probe of h = 4 looks at (100, 48), not at (99, 48).
        OrderCase{"LeftBeforeUp", 1002, 502, -5, -5, 98, 49, 99, 48, 1002, 497, 5, -5},
        // Moving right and up to (100, 49): the up probe of h = 4 turns it back to Y = 50, so
        // the right probe of h = 4 looks at (104, 50), not at (104, 49).
        OrderCase{"UpBeforeRight", 1002, 502, 5, -5, 100, 48, 104, 49, 1007, 502, 5, 5},
        // Moving right onto (101, 50), its rightmost column on the solid pixel (105, 50): it is
        // put back to X = 100, so the down probe of h = 4 looks at (100, 54), not (101, 54).
        OrderCase{"RightBeforeDown", 1005, 502, 9, 5, 105, 50, 101, 54, 1005, 507, -9, 5}),
    [](const ::testing::TestParamInfo<OrderCase>& c) { return c.param.name; });

TEST_F(Balls, FreeBallIsErasedAtItsOldPlaceAndDrawnAtItsNewOne) {
  put_ball(0, 1005, 1005, 9, 9);
  move_balls();
  move_balls();
  ASSERT_EQ(pallox[0], 1023);
  ASSERT_EQ(palloy[0], 1023);
  for (int y = 100; y <= 107; ++y) {
    for (int x = 100; x <= 107; ++x) {
      const bool ball = x >= 102 && x <= 106 && y >= 102 && y <= 106;
      EXPECT_EQ(screen_at(x, y), ball ? kFrameColour : 0) << x << "," << y;
    }
  }
}

TEST_F(Balls, BallTurnedByItsRightmostColumnIsDrawnBesideThePixel) {
  put_ball(0, 1005, 502, 9, 0);
  map_at(105, 50) = colour_wall;
  move_balls();
  EXPECT_EQ(pallox[0] / 10, 100);
  EXPECT_EQ(screen_at(104, 50), kFrameColour);
  EXPECT_EQ(screen_at(100, 54), kFrameColour);
  EXPECT_NE(screen_at(105, 50), kFrameColour);
}

// The erase repaints 6 x 5 pixels from buffer 1 at the position before the step; the ball then
// moves away (its image is all transparent here, so only the erase shows).
TEST_F(Balls, EraseRepaintsSixByFiveFromThePlayfieldAtTheOldPosition) {
  std::memset(kuva[0], kTransparent, 64000);
  for (int y = 40; y < 70; ++y)
    for (int x = 40; x < 70; ++x) screen_at(x, y) = 77;
  // Off the probes of the new position (49, 50): rows 51..54 of the old block.
  for (int y = 51; y <= 54; ++y)
    for (int x = 50; x <= 55; ++x) map_at(x, y) = 88;
  put_ball(0, 502, 502, -9, 0);

  move_balls();

  ASSERT_EQ(pallox[0] / 10, 49);
  for (int y = 40; y < 70; ++y) {
    for (int x = 40; x < 70; ++x) {
      const bool erased = x >= 50 && x <= 55 && y >= 50 && y <= 54;
      EXPECT_EQ(screen_at(x, y), erased ? map_at(x, y) : 77) << x << "," << y;
    }
  }
}

TEST_F(Balls, DrawShowsTheCurrentFrameWithColour255Transparent) {
  turha = 25;
  turha2 = 2;
  kuva[0][89 * 320 + 5 * 2 + 3] = kTransparent;  // frame 2, pixel (3, 2)
  screen_at(63, 42) = 77;
  // The erase comes first, so the screen under a transparent pixel shows the playfield.
  map_at(63, 42) = 66;
  put_ball(0, 600, 400, 0, 0);
  move_balls();
  for (int y = 40; y <= 44; ++y)
    for (int x = 60; x <= 64; ++x)
      EXPECT_EQ(screen_at(x, y), x == 63 && y == 42 ? 66 : kFrameColour + 2) << x << "," << y;
}

// Frames 0 to 5 are shown for ten calls each and frame 6 for one: a cycle of 61 calls, shared
// by every ball.
TEST_F(Balls, AnimationRunsInACycleOf61Calls) {
  palloja = 2;
  put_ball(0, 500, 500);
  put_ball(1, 1500, 1000);
  std::vector<int> frames;
  for (int call = 0; call < 130; ++call) {
    move_balls();
    EXPECT_EQ(screen_at(150, 100), screen_at(50, 50));
    frames.push_back(screen_at(50, 50) - kFrameColour);
  }
  for (int call = 0; call < 130; ++call) {
    const int phase = call % 61;
    EXPECT_EQ(frames[call], phase < 60 ? phase / 10 : 6) << "call " << call;
  }
  EXPECT_EQ(turha, 130 - 122);
  EXPECT_EQ(turha2, 0);
}

TEST_F(Balls, WithNoBallsTheAnimationStillAdvances) {
  palloja = 0;
  for (int call = 0; call < 25; ++call) move_balls();
  EXPECT_EQ(turha, 25);
  EXPECT_EQ(turha2, 2);
  for (int k = 0; k < 64000; ++k) ASSERT_EQ(pixel[k], 0) << k;
}

// A growing horizontal wall through the ball's top row (columns 102..104 of row 50) is read by
// four probes: left h = 1 at 102, right h = 2 at 102, h = 3 at 103, h = 4 at 104. Every probe
// that still finds 37 hits; the first touch without a bonus life takes the wall away, and the
// probes after it find nothing.
struct TouchCase {
  int life2_before;
  int want_life2, want_life;
  bool wall_left;
  int want_vx;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << "bonus lives " << c.life2_before; }

class BallTouchesGrowingWall : public Balls, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(BallTouchesGrowingWall, EveryProbeThatStillFinds37Hits) {
  const TouchCase& c = GetParam();
  life2 = static_cast<std::int16_t>(c.life2_before);
  rajaus = 1;
  raja_a = 5;
  raja_x = 103;
  raja_y = 50;
  raja1 = 2;
  raja2 = 2;
  for (int x = 102; x <= 104; ++x) paint(x, 50, colour_growing);
  put_ball(0, 1002, 502, 5, 0);

  move_balls();

  EXPECT_EQ(life2, c.want_life2);
  EXPECT_EQ(life, c.want_life);
  EXPECT_EQ(rajaus, c.wall_left ? 1 : 0);
  for (int x = 102; x <= 104; ++x) EXPECT_EQ(map_at(x, 50), c.wall_left ? colour_growing : 0);
  // The ball bounces whether or not the wall went.
  EXPECT_EQ(pxs[0], c.want_vx);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallTouchesGrowingWall,
                         ::testing::Values(TouchCase{0, 0, 4, false, -5},  // one hit
                                           TouchCase{1, 0, 4, false, 5},   // two hits
                                           TouchCase{5, 1, 5, true, 5}),
                         testing::CaseName());  // four hits

TEST_F(Balls, FrozenBallStillProbesAndHits) {
  life2 = 3;
  put_ball(0, 1002, 502, 0, 0);
  map_at(103, 50) = colour_growing;
  move_balls();
  EXPECT_EQ(life2, 2);
  EXPECT_EQ(pallox[0], 1002);
  EXPECT_EQ(palloy[0], 502);
}

}  // namespace
}  // namespace quellix
