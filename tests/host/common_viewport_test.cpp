#include <gtest/gtest.h>

#include "viewport.h"

namespace quellix::common {
namespace {

struct RectCase {
  int width;
  int height;
  Rect expected;
};

TEST(PictureRect, IsTheLargestCentred4By3Area) {
  const RectCase cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the default window: no bars
      {1280, 720, {160, 0, 960, 720}},     // wide: bars left and right
      {960, 1000, {0, 140, 960, 720}},     // tall: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // a full HD screen
      {1001, 750, {0, 0, 1000, 750}},      // one column over: the odd column is a bar
      {1000, 751, {0, 0, 1000, 750}},     {1366, 768, {171, 0, 1024, 768}}, {0, 720, {}},
  };
  for (const RectCase& c : cases)
    EXPECT_EQ(picture_rect(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(IntegerPictureRect, EveryGamePixelIsTheSameWholeBlockAsNearTo4By3AsFits) {
  const RectCase cases[] = {
      {960, 720, {0, 60, 960, 600}},        // 3 x 3: 3 x 4 would need 800 rows
      {1280, 960, {0, 80, 1280, 800}},      // 4 x 4: 4 x 5 needs 1000
      {1280, 1024, {0, 12, 1280, 1000}},    // 4 x 5, as near to 4.8 as whole numbers go
      {1600, 1200, {0, 0, 1600, 1200}},     // 5 x 6: exactly 4:3
      {1920, 1080, {320, 40, 1280, 1000}},  // 6 x 7 and 5 x 6 are too tall
      {3840, 2160, {480, 80, 2880, 2000}},  // 9 x 10: from 12 x 14 down, each too tall
      {640, 480, {0, 40, 640, 400}},        // 2 x 2 (2.4 rounds down)
      {330, 210, {5, 5, 320, 200}},        {320, 240, {0, 20, 320, 200}},
      {300, 200, {16, 0, 267, 200}},  // too small for whole pixels: the 4:3 area
  };
  for (const RectCase& c : cases)
    EXPECT_EQ(integer_picture_rect(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

struct PointCase {
  int x;
  int y;
  DriverPoint expected;
};

TEST(ToDriver, MapsThePictureOntoTheDriversRangeAndClampsTheBars) {
  const Rect picture{160, 0, 960, 720};  // a 1280 x 720 window
  const PointCase cases[] = {
      {160, 0, {0, 0}},         // top left corner of the picture
      {1119, 719, {639, 199}},  // bottom right corner
      {640, 360, {320, 100}},   // centre
      {162, 3, {1, 0}},         // three window pixels per game pixel across, 3.6 down
      {163, 4, {2, 1}},         {100, 300, {0, 83}},  // on the left bar
      {1200, 300, {639, 83}},                         // on the right bar
      {-50, -50, {0, 0}},                             // dragged outside the window
      {5000, 5000, {639, 199}},
  };
  for (const PointCase& c : cases)
    EXPECT_EQ(to_driver(picture, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(ToDriver, EveryGamePixelGetsItsShareOfTheWindow) {
  // At the default size each of the 320 game columns is three window columns wide, and the
  // 200 rows share the 720 window rows 3.6 each.
  const Rect picture = picture_rect(960, 720);
  for (int x = 0; x < 960; ++x) EXPECT_EQ(to_driver(picture, x, 0).x / 2, x / 3) << x;
  int rows_of_game_row[200] = {};
  for (int y = 0; y < 720; ++y) ++rows_of_game_row[to_driver(picture, 0, y).y];
  for (int n : rows_of_game_row) EXPECT_TRUE(n == 3 || n == 4) << n;
}

}  // namespace
}  // namespace quellix::common
