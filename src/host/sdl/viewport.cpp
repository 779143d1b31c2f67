/*
 * Fits the largest centred 4:3 picture into a window and maps window points back through that
 * rectangle to driver coordinates.
 */
#include "viewport.h"

#include <algorithm>
#include <cstdint>

namespace quellix::sdl {

Rect picture_rect(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Rect r;
  // Too wide: 1920x1080 gives 1440x1080 at x = 240.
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

namespace {

int scale(int offset, int span, int range) {
  // An empty picture has span 0, so this also prevents dividing by zero. Points outside the
  // picture stick to its nearest edge, 0 or range - 1.
  if (span <= 0 || offset <= 0) return 0;
  const auto v = static_cast<std::int64_t>(offset) * range / span;
  return static_cast<int>(std::min<std::int64_t>(v, range - 1));
}

}  // namespace

DriverPoint to_driver(const Rect& picture, int x, int y) {
  return {scale(x - picture.x, picture.w, kDriverWidth),
          scale(y - picture.y, picture.h, kDriverHeight)};
}

}  // namespace quellix::sdl
