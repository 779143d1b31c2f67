// The background picture: every pixel a captured area can safely hold.
#include "background.h"

#include <gtest/gtest.h>

#include "palette.h"

namespace {

using namespace quellix::assets;

struct Forbidden {
  int first, last;
  const char* why;
};

// Captured areas are copied from the background into the playfield map, where colours mean
// things; the blit skips one and the stars erase others.
constexpr Forbidden kForbidden[] = {
    {0, 0, "free: balls and walls would pass into the captured area"},
    {13, 13, "a wall"},
    {37, 37, "a growing wall: touching it costs a life"},
    {220, 254, "erased by passing stars"},
    {255, 255, "transparent: never copied"},
};

TEST(Background, NoPixelHasAColourWithAMeaningInPlay) {
  const Picture bg = build_background();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (const Forbidden& f : kForbidden) {
        const int v = bg.at(x, y);
        ASSERT_FALSE(v >= f.first && v <= f.last)
            << "(" << x << ", " << y << ") is " << v << ": " << f.why;
      }
}

TEST(Background, ComesOutTheSameEveryTime) {
  EXPECT_EQ(build_background().px, build_background().px);
}

}  // namespace
