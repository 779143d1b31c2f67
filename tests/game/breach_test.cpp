// A ball touched the growing wall: the flash, the bonus life or the life, and the removal of the
// unfinished wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <vector>

#include "field_setup.h"
#include "game_state.h"
#include "machine.h"
#include "peli.h"

namespace quellix {
namespace {

using namespace playfield_test;

std::array<std::uint8_t, 3> dac0() {
  const std::uint8_t* d = pc::dac();
  return {d[0], d[1], d[2]};
}

class Breach : public ::testing::Test {
 protected:
  Breach() {
    draw_border();
    std::memcpy(pixel, kuva[1], 64000);
    life = 3;
    setpalette(0, 10, 20, 30);
  }
  testing::GameTest game_;
};

// A wall under construction painted the way its growth leaves it: built pixels 37 at distances
// 1 .. n - 1 of each arm, the origin 37, and at distance n either the blocking pixel of a
// finished arm (13) or, for a growing arm, something solid it will meet next (99) -- neither
// belongs to the wall.
struct WallCase {
  const char* name;
  int dir;  // 0 vertical, 5 horizontal
  int arm1, arm2;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

// The pixel at signed distance d along the wall from the origin (100, 100).
int wall_x(const WallCase& c, int d) { return c.dir == 0 ? 100 : 100 + d; }
int wall_y(const WallCase& c, int d) { return c.dir == 0 ? 100 + d : 100; }

void build(const WallCase& c) {
  rajaus = 1;
  raja_a = static_cast<std::int16_t>(c.dir);
  raja_x = 100;
  raja_y = 100;
  raja1 = static_cast<std::int16_t>(c.arm1);
  raja2 = static_cast<std::int16_t>(c.arm2);
  const int n1 = c.arm1 > 1000 ? c.arm1 - arm_done : c.arm1;
  const int n2 = c.arm2 > 1000 ? c.arm2 - arm_done : c.arm2;
  for (int d = -n1 + 1; d <= n2 - 1; ++d) paint(wall_x(c, d), wall_y(c, d), colour_growing);
  paint(wall_x(c, -n1), wall_y(c, -n1), c.arm1 > 1000 ? colour_wall : 99);
  paint(wall_x(c, n2), wall_y(c, n2), c.arm2 > 1000 ? colour_wall : 99);
  // Beyond the ends: a captured pixel of value 37 that is no part of the wall.
  paint(wall_x(c, -n1 - 1), wall_y(c, -n1 - 1), colour_growing);
  paint(wall_x(c, n2 + 1), wall_y(c, n2 + 1), colour_growing);
}

class BreachRemovesWall : public Breach, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BreachRemovesWall, WithoutBonusLifeTheBuiltWallGoesUpToTheBlockingPixels) {
  const WallCase& c = GetParam();
  build(c);
  std::vector<unsigned char> map_before(kuva[1], kuva[1] + 64000);
  std::vector<unsigned char> screen_before(pixel, pixel + 64000);
  const int n1 = c.arm1 > 1000 ? c.arm1 - arm_done : c.arm1;
  const int n2 = c.arm2 > 1000 ? c.arm2 - arm_done : c.arm2;

  hit();

  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(raja1, n1);
  EXPECT_EQ(raja2, n2);
  std::vector<bool> cleared(64000, false);
  for (int d = -n1 + 1; d <= n2 - 1; ++d) cleared[wall_y(c, d) * 320 + wall_x(c, d)] = true;
  for (int k = 0; k < 64000; ++k) {
    if (k / 320 >= 8 && k / 320 <= 14 && k % 320 >= 1 && k % 320 <= 100) continue;  // lives
    ASSERT_EQ(kuva[1][k], cleared[k] ? 0 : map_before[k]) << "map " << k % 320 << "," << k / 320;
    ASSERT_EQ(pixel[k], cleared[k] ? 0 : screen_before[k])
        << "screen " << k % 320 << "," << k / 320;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreachRemovesWall,
    ::testing::Values(WallCase{"VerticalBothGrowing", 0, 4, 6},
                      WallCase{"VerticalUpperArmFinished", 0, 4 + arm_done, 7},
                      WallCase{"HorizontalRightArmFinished", 5, 5, 2 + arm_done},
                      WallCase{"HorizontalBothGrowing", 5, 3, 9},
                      WallCase{"BareOriginVertical", 0, 1, 1},
                      WallCase{"BareOriginHorizontal", 5, 1, 1},
                      WallCase{"FinishedArmBlockedAtOnce", 0, 1 + arm_done, 3}),
    [](const ::testing::TestParamInfo<WallCase>& c) { return c.param.name; });

TEST_F(Breach, BonusLifeKeepsTheWallAndTheNextTouchRemovesIt) {
  const WallCase c{"", 0, 4 + arm_done, 7};
  build(c);
  life2 = 1;
  std::vector<unsigned char> map_before(kuva[1], kuva[1] + 64000);

  hit();
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(life, 3);
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja1, 4 + arm_done);
  EXPECT_EQ(raja2, 7);
  EXPECT_TRUE(std::equal(map_before.begin(), map_before.end(), kuva[1]));

  hit();
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(map_at(100, 100), 0);
  EXPECT_EQ(map_at(100, 97), 0);
  EXPECT_EQ(map_at(100, 106), 0);
  EXPECT_EQ(map_at(100, 96), colour_wall);
}

TEST_F(Breach, WithAMessageBoxShownNothingHappens) {
  build(WallCase{"", 0, 4, 6});
  valikko = 1;
  life2 = 0;
  std::vector<unsigned char> map_before(kuva[1], kuva[1] + 64000);
  std::vector<unsigned char> screen_before(pixel, pixel + 64000);
  const auto dac_before = dac0();
  const auto start = game_.host.now_us();

  hit();

  EXPECT_EQ(game_.host.now_us(), start);  // no wait either
  EXPECT_EQ(dac0(), dac_before);
  EXPECT_EQ(life, 3);
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja1, 4);
  EXPECT_TRUE(std::equal(map_before.begin(), map_before.end(), kuva[1]));
  EXPECT_TRUE(std::equal(screen_before.begin(), screen_before.end(), pixel));
}

// Entry 0 is white for the whole 100 ms wait and black afterwards, whatever it was before.
TEST_F(Breach, FlashIsWhiteDuringTheWaitThenBlack) {
  std::vector<std::array<std::uint8_t, 3>> seen;
  const auto start = game_.host.now_us();
  for (std::uint64_t at : {1000u, 50000u, 99000u})
    game_.host.at(start + at, [&] { seen.push_back(dac0()); });

  hit();

  const std::array<std::uint8_t, 3> white{63, 63, 63};
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& c : seen) EXPECT_EQ(c, white);
  EXPECT_EQ(dac0(), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(game_.host.now_us() - start, 100000u);
}

TEST_F(Breach, LivesFigureIsRepaintedFromThePlayfield) {
  for (int y = 6; y <= 16; ++y)
    for (int x = 0; x <= 102; ++x) {
      screen_at(x, y) = 77;
      map_at(x, y) = static_cast<unsigned char>(1 + (x + y) % 50);
    }
  hit();
  for (int y = 6; y <= 16; ++y)
    for (int x = 0; x <= 102; ++x) {
      const bool repainted = x >= 1 && x <= 100 && y >= 8 && y <= 14;
      EXPECT_EQ(screen_at(x, y), repainted ? map_at(x, y) : 77) << x << "," << y;
    }
}

// The clock running out with no wall under construction: the old wall's variables still point
// at a finished wall, which stays.
TEST_F(Breach, WithNoWallUnderConstructionOnlyALifeGoes) {
  rajaus = 0;
  raja_a = 0;
  raja_x = 100;
  raja_y = 100;
  raja1 = 5;
  raja2 = 5;
  for (int y = 95; y <= 105; ++y) paint(100, y, colour_wall);
  std::vector<unsigned char> map_before(kuva[1], kuva[1] + 64000);

  hit();

  EXPECT_EQ(life, 2);
  EXPECT_EQ(raja1, 5);
  EXPECT_TRUE(std::equal(map_before.begin(), map_before.end(), kuva[1]));
  for (int y = 95; y <= 105; ++y) EXPECT_EQ(screen_at(100, y), colour_wall);
}

TEST_F(Breach, BonusLivesAreSpentBeforeLives) {
  life2 = 2;
  hit();
  EXPECT_EQ(life2, 1);
  EXPECT_EQ(life, 3);
  hit();
  hit();
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(life, 2);
}

}  // namespace
}  // namespace quellix
