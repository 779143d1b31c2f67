// Lines: the points the single-precision stepping reaches, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "buffer_probe.h"
#include "game_state.h"
#include "pcx.h"

namespace quellix {
namespace {

using testing::at;
using testing::written;

struct Case {
  const char* name;
  int x, y, x2, y2;
  std::vector<std::pair<int, int>> points;  // every pixel the line writes, once each
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << "line(" << c.x << ", " << c.y << ", " << c.x2 << ", " << c.y2 << ")";
}

class Line : public ::testing::TestWithParam<Case> {
 protected:
  testing::GameTest game_;
};

std::vector<int> offsets_of(const std::vector<std::pair<int, int>>& points) {
  std::vector<int> offsets;
  // Offsets are 16-bit: a point above row 0 lands at the end of the offset range.
  for (const auto& [x, y] : points) offsets.push_back(at(x, y) & 0xFFFF);
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

TEST_P(Line, WritesExactlyItsPoints) {
  const Case& c = GetParam();
  line(c.x, c.y, c.x2, c.y2, 7, 1);
  line(c.x, c.y, c.x2, c.y2, 7, kScreen);
  const std::vector<int> expected = offsets_of(c.points);
  EXPECT_EQ(written(kuva[1], 0), expected);
  EXPECT_EQ(written(pixel, 0), expected);
  for (int k : expected) EXPECT_EQ(kuva[1][k], 7);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, Line,
    ::testing::Values(
        Case{"SamePointTwice", 10, 10, 10, 10, {}},
        Case{"Right", 0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        Case{"Left", 5, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        Case{"Up", 7, 9, 7, 3, {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        // The first point twice, and the end point never reached.
        Case{"OneDiagonalStep", 0, 0, 1, 1, {{0, 0}}},
        Case{"DiagonalDown", 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        Case{"DiagonalUp", 4, 4, 0, 0, {{4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        Case{"ThreeFour", 0, 0, 3, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}}},
        // On the way left the points run ahead of the ideal path.
        Case{"LeftAndDown", 4, 0, 0, 3, {{4, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 2}, {0, 3}}},
        // Truncation goes toward zero: -0.6 is column 0, not -1.
        Case{"UpAndLeftOffTheTop", 0, 0, -3, -4, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}, {-3, -4}}},
        Case{"PastColumn319", 318, 5, 322, 5, {{318, 5}, {319, 5}, {0, 6}, {1, 6}, {2, 6}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(LinePoint, IsTheSumTruncatedAsItStandsNotRoundedFirst) {
  testing::GameTest game;
  // The 54th point: yjoku is 12.9999952 in single precision, so 128 + yjoku is 140.9999952 and
  // the point lies in row 140. Rounded to single precision first, the sum would be 141.0.
  line(0, 128, 83, 149, 7, 1);
  EXPECT_EQ(kuva[1][at(51, 140)], 7);
  EXPECT_EQ(kuva[1][at(51, 141)], 0);
}

TEST(LineColour, ColourIsWrittenEvenWhenItIsTheTransparentOne) {
  testing::GameTest game;
  testing::fill_all(kuva[2], 3);
  line(0, 0, 0, 2, kTransparent, 2);
  EXPECT_EQ(written(kuva[2], 3), (std::vector<int>{at(0, 0), at(0, 1), at(0, 2)}));
  EXPECT_EQ(kuva[2][at(0, 1)], 255);
}

}  // namespace
}  // namespace quellix
