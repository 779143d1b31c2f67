/*
 * Fits the picture into a window and maps window points back onto it, in whole numbers, with
 * 64-bit products where window sizes are multiplied.
 */
#include "viewport.h"

#include <algorithm>
#include <cstdint>

namespace quellix::common {

Rect picture_rect(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Rect r;
  // Compares width / height with 4 / 3 without dividing. For 1920 x 1080, 5760 > 4320, so the
  // height rules and the width is (8640 + 3) / 6 = 1440.
  if (static_cast<std::int64_t>(width) * 3 > static_cast<std::int64_t>(height) * 4) {
    r.h = height;
    r.w = static_cast<int>((static_cast<std::int64_t>(height) * 8 + 3) / 6);  // rounded 4/3
  } else {
    r.w = width;
    r.h = static_cast<int>((static_cast<std::int64_t>(width) * 6 + 4) / 8);  // rounded 3/4
  }
  r.w = std::min(r.w, width);
  r.h = std::min(r.h, height);
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

Rect integer_picture_rect(int width, int height) {
  // The widest n that fits wins. In 1920 x 1080, n = 6 and 5 are too tall, and n = 4 gives m = 5:
  // 1280 x 1000.
  for (int n = width / 320; n >= 1; --n) {
    const int tenths = 12 * n;  // 1.2 n, in tenths
    const int nearest = (tenths + 5) / 10;
    const int other = nearest * 10 > tenths ? tenths / 10 : (tenths + 9) / 10;
    for (const int m : {nearest, other}) {
      if (m < n || 200 * m > height) continue;
      const int w = 320 * n;
      const int h = 200 * m;
      return {(width - w) / 2, (height - h) / 2, w, h};
    }
  }
  return picture_rect(width, height);
}

namespace {

int scale(int offset, int span, int range) {
  if (span <= 0 || offset <= 0) return 0;
  const auto v = static_cast<std::int64_t>(offset) * range / span;
  // A point on the far edge or past it would give range or more; the last valid place is range -
  // 1.
  return static_cast<int>(std::min<std::int64_t>(v, range - 1));
}

}  // namespace

DriverPoint to_driver(const Rect& picture, int x, int y) {
  return {scale(x - picture.x, picture.w, kDriverWidth),
          scale(y - picture.y, picture.h, kDriverHeight)};
}

}  // namespace quellix::common
