/*
 * Draws the pause sign into plain pixel buffers and scans them for what changed. A buffer starts
 * out filled with kPicture, so a pixel that still holds that value counts as untouched. One test
 * compares the returned rect with pause_sign_rect and with the pixels at several window sizes, the
 * other follows the border of the plate at one size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pause_sign.h"

namespace quellix::sdl {
namespace {

using common::picture_rect;
using common::Rect;

constexpr std::uint32_t kPicture = 0x123456;

struct SignCase {
  int width;
  int height;
};

TEST(PauseSign, SitsInsideThePictureAndTouchesNothingElse) {
  // The first two sizes are 4:3 like the picture; the others leave bars beside or above and below
  // it, so an ignored picture offset would show.
  for (const SignCase c :
       {SignCase{960, 720}, {320, 240}, {1280, 1024}, {3840, 2160}, {400, 900}}) {
    const Rect picture = picture_rect(c.width, c.height);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(c.width) * c.height, kPicture);
    const Rect r = draw_pause_sign(target.data(), c.width, picture);
    EXPECT_EQ(r, pause_sign_rect(picture));
    EXPECT_GE(r.x, picture.x);
    EXPECT_GE(r.y, picture.y);
    EXPECT_LE(r.x + r.w, picture.x + picture.w);
    EXPECT_LE(r.y + r.h, picture.y + picture.h);
    // Centred, to the pixel.
    EXPECT_LE(std::abs((r.x - picture.x) - (picture.x + picture.w - r.x - r.w)), 1);
    // An odd number of spare rows cannot be halved: 101 split into 50 and 51, hence the tolerance
    // of one.
    EXPECT_LE(std::abs((r.y - picture.y) - (picture.y + picture.h - r.y - r.h)), 1);
    int letters = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t v = target[static_cast<std::size_t>(y) * c.width + x];
        const bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        if (in) {
          // The plate must cover its whole rect, with no picture showing through.
          ASSERT_NE(v, kPicture);
        } else {
          ASSERT_EQ(v, kPicture) << c.width << "x" << c.height << " at " << x << "," << y;
        }
        letters += v == kPauseSignLetters;
      }
    }
    // The word takes a fair part of the plate, big enough to read at a glance.
    EXPECT_GT(letters, r.w * r.h / 8) << c.width << "x" << c.height;
    EXPECT_GE(r.w * 5, picture.w) << "a sign of at least a fifth of the picture's width";
  }
}

TEST(PauseSign, ItsFrameRunsRoundTheEdge) {
  const Rect picture{0, 0, 960, 720};
  std::vector<std::uint32_t> target(960 * 720, kPicture);
  const Rect r = draw_pause_sign(target.data(), 960, picture);
  for (int x = r.x; x < r.x + r.w; ++x) {
    EXPECT_EQ(target[static_cast<std::size_t>(r.y) * 960 + x], kPauseSignFrame);
    EXPECT_EQ(target[static_cast<std::size_t>(r.y + r.h - 1) * 960 + x], kPauseSignFrame);
  }
  // The corners belong to both loops, so the frame has to close there.
  for (int y = r.y; y < r.y + r.h; ++y) {
    EXPECT_EQ(target[static_cast<std::size_t>(y) * 960 + r.x], kPauseSignFrame);
    EXPECT_EQ(target[static_cast<std::size_t>(y) * 960 + r.x + r.w - 1], kPauseSignFrame);
  }
}

}  // namespace
}  // namespace quellix::sdl
