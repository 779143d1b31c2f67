// Setting up a level: the clock, one ball more, the emptied and walled field, and the balls'
// random start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

#include "case_names.h"
#include "field_setup.h"
#include "game_state.h"
#include "machine.h"
#include "peli.h"

namespace quellix {
namespace {

using namespace playfield_test;

class Level : public ::testing::Test {
 protected:
  Level() { palloja = 1; }
  testing::GameTest game_;
};

TEST_F(Level, ClockStartsAt1_59_10FromTheTimeOfDay) {
  pc::set_time_of_day(13, 24, 35, 47);
  umi = 0;
  use = 3;
  usa = 4;
  alue = 61.5;
  ab = 0;

  next_lev();

  time now;
  gettime(&now);
  EXPECT_EQ(t.ti_sec, 35);
  EXPECT_EQ(t.ti_min, 24);
  EXPECT_EQ(ase, now.ti_sec);
  EXPECT_EQ(asa, now.ti_hund);
  EXPECT_NE(asa, 0);  // the hundredths field, not some other one
  EXPECT_EQ(umi, 1);
  EXPECT_EQ(use, 59);
  EXPECT_EQ(usa, 10);
  EXPECT_EQ(alue, 0.0);
  EXPECT_EQ(ab, 1);
}

struct CountCase {
  int before, after;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << "balls before " << c.before; }

class LevelBallCount : public Level, public ::testing::WithParamInterface<CountCase> {};

// The table holds 35 balls; past that the hardest level repeats.
TEST_P(LevelBallCount, OneBallMoreUpTo35) {
  palloja = static_cast<std::int16_t>(GetParam().before);
  next_lev();
  EXPECT_EQ(palloja, GetParam().after);
  for (int o = 0; o < palloja; ++o) {
    EXPECT_GE(pallox[o], 200) << o;
    EXPECT_LE(pallox[o], 3000) << o;
    EXPECT_NE(pxs[o], 0) << o;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelBallCount,
                         ::testing::Values(CountCase{1, 2}, CountCase{5, 6}, CountCase{34, 35},
                                           CountCase{35, 35}),
                         testing::CaseName());

TEST_F(Level, EmptiesTheFieldDrawsTheBorderAndShowsIt) {
  std::memset(kuva[0], 0x5C, kBufferBytes);
  std::memset(kuva[1], 0xAB, 64000);
  std::memset(kuva[2], 0xAB, 64000);
  std::memset(kuva[3], 0x3D, kBufferBytes);
  std::memset(pixel, 0xAB, 64000);

  next_lev();

  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool border = x == 0 || x == 319 || y == 0 || y == 199;
      ASSERT_EQ(map_at(x, y), border ? colour_wall : 0) << x << "," << y;
      ASSERT_EQ(screen_at(x, y), map_at(x, y)) << x << "," << y;
      ASSERT_EQ(kuva[2][y * 320 + x], 0) << x << "," << y;
    }
  }
  EXPECT_TRUE(
      std::all_of(kuva[0], kuva[0] + kBufferBytes, [](unsigned char v) { return v == 0x5C; }));
  EXPECT_TRUE(
      std::all_of(kuva[3], kuva[3] + kBufferBytes, [](unsigned char v) { return v == 0x3D; }));
}

TEST_F(Level, LeavesLivesScoreModesWallAndStarsAlone) {
  life = 7;
  life2 = 4;
  score = 123456;
  click = 9;
  valikko = 1;
  lopetus = 3;
  rajaus = 1;
  raja_a = 5;
  raja_x = 140;
  raja_y = 60;
  raja1 = 12 + arm_done;
  raja2 = 30;
  for (int k = 0; k < kStars; ++k) {
    starx[k] = 10.5 + k;
    stary[k] = 20 + k;
    starc[k] = 220 + k % 10;
  }

  next_lev();

  EXPECT_EQ(life, 7);
  EXPECT_EQ(life2, 4);
  EXPECT_EQ(score, 123456u);
  EXPECT_EQ(click, 9);
  EXPECT_EQ(valikko, 1);
  EXPECT_EQ(lopetus, 3);
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja_a, 5);
  EXPECT_EQ(raja_x, 140);
  EXPECT_EQ(raja_y, 60);
  EXPECT_EQ(raja1, 12 + arm_done);
  EXPECT_EQ(raja2, 30);
  for (int k = 0; k < kStars; ++k) {
    EXPECT_EQ(starx[k], 10.5 + k);
    EXPECT_EQ(stary[k], 20 + k);
    EXPECT_EQ(starc[k], 220 + k % 10);
  }
}

// A wall growing when the level changes goes on growing in the new, empty field from where its
// arms had got to, and its finishing line covers the stretch the new level wiped.
TEST_F(Level, WallUnderConstructionGoesOnInTheNewLevel) {
  next_lev();
  std::memset(kuva[3], 50, kBufferBytes);
  hiirix = 98;
  hiiriy = 98;
  asento = 0;
  start_wall();
  for (int k = 0; k < 5; ++k) draw_line();
  ASSERT_EQ(map_at(100, 97), colour_growing);

  next_lev();
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja1, 6);
  EXPECT_EQ(raja2, 6);
  EXPECT_EQ(map_at(100, 97), 0);
  EXPECT_EQ(map_at(100, 100), 0);

  draw_line();
  EXPECT_EQ(map_at(100, 94), colour_growing);
  EXPECT_EQ(map_at(100, 106), colour_growing);
  EXPECT_EQ(map_at(100, 97), 0);

  for (int k = 0; k < 200 && rajaus == 1; ++k) draw_line();
  ASSERT_EQ(rajaus, 0);
  EXPECT_EQ(raja1 + raja2, 199);
  for (int y = 0; y < 200; ++y) EXPECT_NE(map_at(100, y), 0) << y;
}

// The generator is driven from a known seed: the same seed, drawn in the order the level
// setup draws (per ball: x, y, the sign of x and its speed, the sign of y and its speed),
// must give exactly the balls the level got.
struct Start {
  int x, y, vx, vy;
};

std::vector<Start> draw_in_order(int balls) {
  std::vector<Start> out;
  for (int h = 0; h < balls; ++h) {
    Start s{};
    s.x = random(3200);
    s.y = random(2000);
    if (s.x < 200 || s.x > 3000) s.x = 2000;
    if (s.y < 200 || s.y > 1800) s.y = 1000;
    s.vx = random(10) >= 5 ? random(6) + 4 : -(random(6) + 4);
    s.vy = random(10) <= 5 ? random(6) + 4 : -(random(6) + 4);
    out.push_back(s);
  }
  return out;
}

TEST_F(Level, BallsTakeTheRandomNumbersInOrder) {
  bool x_replaced = false, y_replaced = false;
  for (int seed = 0; seed < 20; ++seed) {
    pc::set_time_of_day(8, seed, seed, 0);
    palloja = 34;
    // Nothing between the two seedings looks at the clock, so both get the same seed.
    randomize();
    const std::vector<Start> want = draw_in_order(35);
    randomize();
    next_lev();
    ASSERT_EQ(palloja, 35);
    for (int o = 0; o < 35; ++o) {
      EXPECT_EQ(pallox[o], want[o].x) << "seed " << seed << " ball " << o;
      EXPECT_EQ(palloy[o], want[o].y) << "seed " << seed << " ball " << o;
      EXPECT_EQ(pxs[o], want[o].vx) << "seed " << seed << " ball " << o;
      EXPECT_EQ(pys[o], want[o].vy) << "seed " << seed << " ball " << o;
      x_replaced |= want[o].x == 2000;
      y_replaced |= want[o].y == 1000;
    }
  }
  // The seeds above reach the replacement values, so those rules were exercised.
  EXPECT_TRUE(x_replaced);
  EXPECT_TRUE(y_replaced);
}

// Over many levels, without knowing the draw order: positions in range with the replacements
// as often as the out-of-range draws, speeds 4 to 9, rightward half the time, downward six
// times in ten.
TEST_F(Level, BallStartsHaveTheRightRangesAndProportions) {
  randomize();
  int balls = 0, at_x2000 = 0, at_y1000 = 0, right = 0, down = 0;
  std::set<int> speeds_x, speeds_y;
  for (int level = 0; level < 100; ++level) {
    palloja = 34;
    next_lev();
    for (int o = 0; o < palloja; ++o) {
      ++balls;
      ASSERT_GE(pallox[o], 200);
      ASSERT_LE(pallox[o], 3000);
      ASSERT_GE(palloy[o], 200);
      ASSERT_LE(palloy[o], 1800);
      at_x2000 += pallox[o] == 2000;
      at_y1000 += palloy[o] == 1000;
      right += pxs[o] > 0;
      down += pys[o] > 0;
      speeds_x.insert(std::abs(pxs[o]));
      speeds_y.insert(std::abs(pys[o]));
    }
  }
  ASSERT_EQ(balls, 3500);
  EXPECT_EQ(speeds_x, (std::set<int>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(speeds_y, (std::set<int>{4, 5, 6, 7, 8, 9}));
  // 399 of 3200 and 399 of 2000 draws are replaced; a share of 0.5 and 0.6 for the signs.
  EXPECT_NEAR(at_x2000 / 3500.0, 399.0 / 3200, 0.03);
  EXPECT_NEAR(at_y1000 / 3500.0, 399.0 / 2000, 0.03);
  EXPECT_NEAR(right / 3500.0, 0.5, 0.04);
  EXPECT_NEAR(down / 3500.0, 0.6, 0.04);
}

}  // namespace
}  // namespace quellix
