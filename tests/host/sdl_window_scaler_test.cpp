#include <gtest/gtest.h>

#include <vector>

#include "scaler.h"

namespace quellix::sdl {
namespace {

using common::picture_rect;
using common::Rect;

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// The PC's 320 x 200 frame with a different value in every pixel.
std::vector<std::uint32_t> numbered_frame() {
  std::vector<std::uint32_t> f(320 * 200);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint32_t>(i);
  return f;
}

TEST(Scaler, FillsThePictureAreaAndLeavesTheBars) {
  const int tw = 1280;
  const int th = 720;
  const Rect dest = picture_rect(tw, th);
  Scaler scaler;
  scaler.configure(320, 200, dest);
  const auto src = numbered_frame();
  std::vector<std::uint32_t> target(static_cast<std::size_t>(tw * th), kUntouched);
  for (int row = 0; row < 200; ++row)
    scaler.draw(src.data() + row * 320, {row, 0, 320}, target.data(), tw);

  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      const std::uint32_t v = target[static_cast<std::size_t>(y * tw + x)];
      const bool inside = x >= dest.x && x < dest.x + dest.w;
      ASSERT_EQ(v == kUntouched, !inside) << x << "," << y;
    }
  }
  // The middle of every game pixel's cell shows that pixel.
  for (int sy = 0; sy < 200; ++sy) {
    for (int sx = 0; sx < 320; ++sx) {
      const int x = dest.x + (2 * sx + 1) * dest.w / 640;
      const int y = dest.y + (2 * sy + 1) * dest.h / 400;
      ASSERT_EQ(target[static_cast<std::size_t>(y * tw + x)], src[sy * 320 + sx])
          << sx << "," << sy;
    }
  }
}

TEST(Scaler, ASpanWritesOnlyItsOwnCells) {
  Scaler scaler;
  scaler.configure(320, 200, {0, 0, 960, 720});
  const auto src = numbered_frame();
  std::vector<std::uint32_t> target(960 * 720, kUntouched);
  // Columns 5 and 6 of row 10: window columns 15..20, rows 36..39 (row 10 starts at 36 = 10 x
  // 3.6, row 11 at 39.6, so 40).
  const Rect r = scaler.draw(src.data() + 10 * 320, {10, 5, 7}, target.data(), 960);
  EXPECT_EQ(r, (Rect{15, 36, 6, 4}));
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 960; ++x) {
      const bool inside = x >= 15 && x < 21 && y >= 36 && y < 40;
      const std::uint32_t v = target[static_cast<std::size_t>(y * 960 + x)];
      if (inside) {
        ASSERT_EQ(v, src[10 * 320 + x / 3]) << x << "," << y;
      } else {
        ASSERT_EQ(v, kUntouched) << x << "," << y;
      }
    }
  }
}

TEST(Scaler, TheTextScreenAlsoFillsTheWholePicture) {
  // 640 x 200 in text mode; the same 4:3 picture, 1.5 window columns per text pixel.
  Scaler scaler;
  scaler.configure(640, 200, {0, 0, 960, 720});
  EXPECT_EQ(scaler.first_column(0), 0);
  EXPECT_EQ(scaler.first_column(1), 2);
  EXPECT_EQ(scaler.first_column(2), 3);
  EXPECT_EQ(scaler.first_column(640), 960);
  EXPECT_EQ(scaler.first_row(200), 720);
}

}  // namespace
}  // namespace quellix::sdl
