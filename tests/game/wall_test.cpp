// Growing a wall, finishing it, capturing the ball-free rectangles on either side and scoring.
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

// The background picture: no pixel of it is free, a wall, a growing wall or see-through.
unsigned char background(int x, int y) {
  return static_cast<unsigned char>(40 + (7 * x + 3 * y) % 90);
}

class Wall : public ::testing::Test {
 protected:
  Wall() {
    draw_border();
    for (int k = 0; k < kBufferBytes; ++k) kuva[3][k] = background(k % 320, k / 320);
    palloja = 0;
  }
  // A wall with its origin at (x, y), started the way a click starts one.
  static void start(int x, int y, int dir) {
    hiirix = static_cast<std::int16_t>(x - 2);
    hiiriy = static_cast<std::int16_t>(y - 2);
    asento = static_cast<std::uint8_t>(dir);
    start_wall();
  }
  static int grow_to_the_end() {
    int calls = 0;
    while (rajaus == 1 && calls < 400) {
      draw_line();
      ++calls;
    }
    return calls;
  }
  static void balls(std::initializer_list<std::pair<int, int>> at) {
    palloja = 0;
    for (const auto& [x, y] : at) put_ball(palloja++, x * 10 + 5, y * 10 + 5);
  }
  testing::GameTest game_;
};

// The field for a wall with origin (100, 80): a vertical one runs between finished walls on rows
// 30 and 150, a horizontal one between walls on columns 50 and 170. Either way the first arm
// meets its wall at distance 50 and the second at distance 70.
void pocket(int dir) {
  if (dir == 0) {
    wall_across(30);
    wall_across(150);
  } else {
    wall_down(50);
    wall_down(170);
  }
}

int along_x(int dir, int d) { return dir == 0 ? 100 : 100 + d; }
int along_y(int dir, int d) { return dir == 0 ? 80 + d : 80; }

class WallGrowth : public Wall, public ::testing::WithParamInterface<int> {};

TEST_P(WallGrowth, EachArmGrowsOnePixelPerCallUntilBlocked) {
  const int dir = GetParam();
  pocket(dir);
  for (int k = 0; k < 64000; ++k) pixel[k] = 77;
  start(100, 80, dir);

  for (int call = 1; call < 70; ++call) {
    ab = 0;
    draw_line();
    ASSERT_EQ(rajaus, 1) << call;
    EXPECT_EQ(ab, 1);
    if (call < 50) {
      EXPECT_EQ(raja1, call + 1) << call;
      EXPECT_EQ(map_at(along_x(dir, -call), along_y(dir, -call)), colour_growing) << call;
      EXPECT_EQ(screen_at(along_x(dir, -call), along_y(dir, -call)), colour_growing) << call;
      if (call + 1 < 50) {
        EXPECT_EQ(map_at(along_x(dir, -call - 1), along_y(dir, -call - 1)), 0) << call;
      }
    } else {
      // Blocked by the wall at distance 50 in this call, and marked finished at once.
      EXPECT_EQ(raja1, 50 + arm_done) << call;
    }
    EXPECT_EQ(raja2, call + 1) << call;
    EXPECT_EQ(map_at(along_x(dir, call), along_y(dir, call)), colour_growing) << call;
    EXPECT_EQ(screen_at(along_x(dir, call), along_y(dir, call)), colour_growing) << call;
    if (call + 1 < 70) {
      EXPECT_EQ(map_at(along_x(dir, call + 1), along_y(dir, call + 1)), 0) << call;
    }
  }
  ab = 0;
  draw_line();
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(ab, 1);
  EXPECT_EQ(raja1, 50);
  EXPECT_EQ(raja2, 70);
}

INSTANTIATE_TEST_SUITE_P(BothDirections, WallGrowth, ::testing::Values(0, 5));

// One side captured, the other kept by a ball. The background goes into the counted rectangle;
// the screen gets the map over a rectangle one pixel wider towards the other side.
struct Rect {
  int x1, y1, x2, y2;  // inclusive
  bool has(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

struct SideCase {
  const char* name;
  int dir;
  int ball_x, ball_y;  // keeps the other side
  Rect counted;        // background into the map
  Rect shown;          // map onto the screen
  double area;
  std::uint32_t score;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class WallCapture : public Wall, public ::testing::WithParamInterface<SideCase> {};

TEST_P(WallCapture, CopiesTheBackgroundCountsTheAreaAndShowsIt) {
  const SideCase& c = GetParam();
  pocket(c.dir);
  balls({{c.ball_x, c.ball_y}});
  start(100, 80, c.dir);
  for (int call = 1; call < 70; ++call) draw_line();
  ASSERT_EQ(rajaus, 1);
  const std::vector<unsigned char> map_before(kuva[1], kuva[1] + 64000);
  std::memset(pixel, 250, 64000);

  draw_line();

  ASSERT_EQ(rajaus, 0);
  EXPECT_DOUBLE_EQ(alue, c.area);
  EXPECT_EQ(score, c.score);
  const Rect area_figure{260, 190, 319, 198}, score_figure{170, 1, 230, 9};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int k = y * 320 + x;
      ASSERT_EQ(kuva[1][k], c.counted.has(x, y) ? background(x, y) : map_before[k])
          << "map " << x << "," << y;
      const bool from_map = c.shown.has(x, y) || area_figure.has(x, y) || score_figure.has(x, y);
      ASSERT_EQ(pixel[k], from_map ? kuva[1][k] : 250) << "screen " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WallCapture,
    ::testing::Values(
        // 219 x 120 pixels: 41.0625 percent, 410 for the area and 120 / 2 for the wall.
        SideCase{"VerticalRight", 0, 50, 90, {100, 30, 319, 150}, {99, 30, 319, 150}, 41.0625, 470},
        SideCase{"VerticalLeft", 0, 200, 90, {0, 30, 100, 150}, {0, 30, 101, 150}, 18.75, 60},
        SideCase{"HorizontalUpper", 5, 110, 120, {50, 0, 170, 80}, {50, 0, 170, 81}, 15.0, 60},
        SideCase{
            "HorizontalLower", 5, 110, 40, {50, 80, 170, 199}, {50, 79, 170, 199}, 22.3125, 280}),
    [](const ::testing::TestParamInfo<SideCase>& c) { return c.param.name; });

// Both sides captured: the area counts both, the area bonus looks at the second (left) side.
struct BothCase {
  int origin_x;
  std::uint32_t score;
};

void PrintTo(const BothCase& c, std::ostream* os) { *os << "origin x " << c.origin_x; }

class WallCapturesBoth : public Wall, public ::testing::WithParamInterface<BothCase> {};

TEST_P(WallCapturesBoth, AreaBonusComesFromTheSecondSideAlone) {
  pocket(0);
  start(GetParam().origin_x, 80, 0);
  grow_to_the_end();
  // 319 columns across (both sides and the wall's share) by 120 rows.
  EXPECT_DOUBLE_EQ(alue, 319 * 120 / 640.0);
  EXPECT_EQ(score, GetParam().score);
  for (int y = 30; y <= 150; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(map_at(x, y), background(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, WallCapturesBoth,
                         ::testing::Values(BothCase{100,
                                                    60},  // right 41.06, left 18.75: no area bonus
                                           BothCase{250, 520}),
                         testing::CaseName());  // right 12.94, left 46.88: 460

// No capture: only the wall's own points, by its length, and more of them with more balls.
struct LengthCase {
  int balls;
  std::uint32_t score;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << "balls " << c.balls; }

class WallLengthScore : public Wall, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(WallLengthScore, FullHeightWallScoresByItsLength) {
  palloja = static_cast<std::int16_t>(GetParam().balls);
  for (int o = 0; o < palloja; ++o) put_ball(o, o % 2 ? 505 : 2005, 505);
  start(100, 100, 0);
  grow_to_the_end();
  ASSERT_EQ(raja1 + raja2, 199);
  EXPECT_EQ(score, GetParam().score);
  EXPECT_EQ(alue, 0.0);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(map_at(100, y), colour_wall) << y;
  EXPECT_EQ(map_at(101, 100), 0);
  EXPECT_EQ(map_at(99, 100), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallLengthScore,
                         ::testing::Values(LengthCase{6, 294}, LengthCase{5, 99},
                                           LengthCase{7, 343}, LengthCase{2, 99}),
                         testing::CaseName());

// A capture pays 10 per whole percent only above 20 percent.
struct BonusCase {
  int origin_x;
  double area;
  std::uint32_t score;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << "origin x " << c.origin_x; }

class WallAreaBonus : public Wall, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(WallAreaBonus, OnlyAbove20Percent) {
  wall_across(20);
  wall_across(180);
  balls({{200, 100}});
  start(GetParam().origin_x, 100, 0);
  grow_to_the_end();
  EXPECT_DOUBLE_EQ(alue, GetParam().area);
  EXPECT_EQ(score, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallAreaBonus,
                         ::testing::Values(BonusCase{80, 20.0, 80}, BonusCase{81, 20.25, 280},
                                           BonusCase{82, 20.5, 280}),
                         testing::CaseName());

// A solid pixel right beside the origin: that side is one pixel across, and no ball can lie
// strictly inside it.
TEST_F(Wall, SideOnePixelAcrossIsAlwaysCaptured) {
  pocket(0);
  map_at(99, 80) = colour_wall;
  balls({{200, 90}, {50, 90}, {99, 90}});
  start(100, 80, 0);
  grow_to_the_end();
  EXPECT_DOUBLE_EQ(alue, 120 / 640.0);
  for (int y = 30; y <= 150; ++y) {
    EXPECT_EQ(map_at(99, y), background(99, y)) << y;
    EXPECT_EQ(map_at(100, y), background(100, y)) << y;
    EXPECT_EQ(map_at(98, y), y == 30 || y == 150 ? colour_wall : 0) << y;
    EXPECT_EQ(map_at(101, y), y == 30 || y == 150 ? colour_wall : 0) << y;
  }
}

// A wall started on a finished wall of its own direction is blocked on both arms at once: it
// finishes in its first call with both arms 1, and each side is a strip of rows 79..81 that only
// a ball on row 80 can keep.
struct OnWallCase {
  int ball_x, ball_y;
  double area;
};

void PrintTo(const OnWallCase& c, std::ostream* os) {
  *os << "ball at x " << c.ball_x << " y " << c.ball_y;
}

class WallStartedOnAWall : public Wall, public ::testing::WithParamInterface<OnWallCase> {};

TEST_P(WallStartedOnAWall, FinishesInItsFirstCall) {
  wall_down(100);
  balls({{GetParam().ball_x, GetParam().ball_y}});
  start(100, 80, 0);
  EXPECT_EQ(grow_to_the_end(), 1);
  EXPECT_EQ(raja1, 1);
  EXPECT_EQ(raja2, 1);
  EXPECT_DOUBLE_EQ(alue, GetParam().area);
  EXPECT_EQ(score, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallStartedOnAWall,
                         ::testing::Values(OnWallCase{200, 80, 100 * 2 / 640.0},
                                           OnWallCase{50, 80, 219 * 2 / 640.0},
                                           OnWallCase{200, 79, 319 * 2 / 640.0},
                                           OnWallCase{200, 81, 319 * 2 / 640.0}),
                         testing::CaseName());

// Only a ball whose top-left pixel lies strictly inside keeps the right side (columns 100..319,
// rows 30..150); one on the wall, on the blocking lines or outside does not, even with most of
// its image inside.
struct BoundaryCase {
  int x, y;
  bool captured;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) {
  *os << "ball at x " << c.x << " y " << c.y;
}

class WallBallOnTheEdge : public Wall, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(WallBallOnTheEdge, OnlyABallStrictlyInsideKeepsTheSide) {
  pocket(0);
  balls({{50, 90}, {GetParam().x, GetParam().y}});
  start(100, 80, 0);
  grow_to_the_end();
  EXPECT_DOUBLE_EQ(alue, GetParam().captured ? 219 * 120 / 640.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallBallOnTheEdge,
                         ::testing::Values(BoundaryCase{100, 90, true}, BoundaryCase{319, 90, true},
                                           BoundaryCase{200, 30, true},
                                           BoundaryCase{200, 150, true},
                                           BoundaryCase{200, 10, true},
                                           BoundaryCase{101, 31, false},
                                           BoundaryCase{318, 149, false}),
                         testing::CaseName());

// The rectangle is not checked against what is already captured: ground captured before is
// overwritten and counted again.
TEST_F(Wall, CapturedGroundIsCountedAgain) {
  for (int y = 100; y < 200; ++y) map_at(250, y) = colour_wall;
  balls({{285, 50}});
  start(285, 100, 5);
  grow_to_the_end();
  ASSERT_EQ(raja1 + raja2, 69);
  const double first = 99 * 69 / 640.0;
  ASSERT_DOUBLE_EQ(alue, first);
  ASSERT_EQ(map_at(300, 150), background(300, 150));

  balls({{50, 50}});
  start(100, 50, 0);
  grow_to_the_end();
  ASSERT_EQ(raja1 + raja2, 199);
  EXPECT_DOUBLE_EQ(alue, first + 219 * 199 / 640.0);
  EXPECT_GT(alue, 75.0);
  for (int y = 0; y < 200; ++y)
    for (int x = 100; x < 320; ++x) ASSERT_EQ(map_at(x, y), background(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace quellix
