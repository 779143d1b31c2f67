#include <gtest/gtest.h>

#include "touch_pointer.h"

namespace quellix::common {
namespace {

// The screen pixel the game's cursor square has at its centre, for a driver place (the game
// halves the driver's x; the square is 5 x 5 from that place).
struct Pixel {
  int x;
  int y;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
Pixel cursor_centre(DriverPoint at) { return {at.x / 2 + 2, at.y + 2}; }

TEST(CentredUnder, PutsTheCursorsCentreOnTheScreenPixelUnderTheFinger) {
  struct Case {
    Rect picture;
    int x;
    int y;
    Pixel centre;
  };
  const Case cases[] = {
      {{0, 0, 320, 200}, 100, 50, {100, 50}},  // one window pixel a screen pixel
      {{0, 0, 960, 600}, 3 * 100 + 1, 3 * 50 + 2, {100, 50}},
      {{0, 0, 390, 292}, 122, 60, {100, 41}},      // a phone's picture, pixels not whole
      {{0, 0, 6240, 4672}, 1957, 974, {100, 41}},  // the same, in sixteenths of a pixel
      {{0, 0, 320, 200}, 319, 199, {319, 199}},    // the far corner: the square goes past it
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursor_centre(centred_under(c.picture, c.x, c.y)), c.centre) << c.x << "," << c.y;
}

TEST(CentredUnder, StopsAtTheTopAndLeftEdges) {
  EXPECT_EQ(centred_under({0, 0, 320, 200}, 0, 0), (DriverPoint{0, 0}));
  EXPECT_EQ(centred_under({0, 0, 320, 200}, 1, 1), (DriverPoint{0, 0}));
  EXPECT_EQ(centred_under({0, 0, 320, 200}, 2, 2), (DriverPoint{0, 0}));
  EXPECT_EQ(centred_under({0, 0, 320, 200}, 3, 3), (DriverPoint{2, 1}));
}

TEST(RelativePointer, MovesByTheSameShareOfThePicture) {
  RelativePointer pointer;
  const Rect picture{0, 0, 960, 600};  // 1.5 window pixels a driver unit across, 3 down
  EXPECT_EQ(pointer.move({100, 100}, picture, 30, -30), (DriverPoint{120, 90}));
  EXPECT_EQ(pointer.move({100, 100}, picture, -960, 600), (DriverPoint{0, 199})) << "kept on it";
}

TEST(RelativePointer, ASlowDragAddsUpItsFractions) {
  RelativePointer pointer;
  const Rect picture{0, 0, 960, 600};
  DriverPoint at{300, 100};
  // A window pixel at a time is two thirds of a unit across and one third down.
  for (int i = 0; i < 9; ++i) at = pointer.move(at, picture, 1, 1);
  EXPECT_EQ(at, (DriverPoint{306, 103}));
  for (int i = 0; i < 9; ++i) at = pointer.move(at, picture, -1, -1);
  EXPECT_EQ(at, (DriverPoint{300, 100}));
}

TEST(RelativePointer, AnEdgeKeepsNoFractionForTheWayBack) {
  RelativePointer pointer;
  const Rect picture{0, 0, 960, 600};
  DriverPoint at = pointer.move({1, 0}, picture, -5, -5);  // far past the corner
  EXPECT_EQ(at, (DriverPoint{0, 0}));
  // Had the rest been kept, the first step back would come up short.
  at = pointer.move(at, picture, 3, 3);
  EXPECT_EQ(at, (DriverPoint{2, 1}));
}

TEST(RelativePointer, AnEmptyPictureMovesNothing) {
  RelativePointer pointer;
  EXPECT_EQ(pointer.move({5, 6}, {0, 0, 0, 0}, 10, 10), (DriverPoint{5, 6}));
}

}  // namespace
}  // namespace quellix::common
