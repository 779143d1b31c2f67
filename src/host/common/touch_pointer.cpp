#include "touch_pointer.h"

#include <algorithm>

#include "gamepad.h"

namespace quellix::common {

namespace {
// Half the cursor square in driver units: 2 screen pixels across (two units each), 2 down.
constexpr int kHalfCursorX = 4;
constexpr int kHalfCursorY = 2;

// The whole units of a move of `moved` window units over `span` of them standing for `range`
// driver units; what is left is kept in rest, exactly.
int whole(int moved, int span, int range, std::int64_t& rest) {
  const std::int64_t total = static_cast<std::int64_t>(moved) * range + rest;
  rest = total % span;
  return static_cast<int>(total / span);
}
}  // namespace

DriverPoint centred_under(const Rect& picture, int x, int y) {
  const DriverPoint at = to_driver(picture, x, y);
  return {std::max(0, at.x - kHalfCursorX), std::max(0, at.y - kHalfCursorY)};
}

DriverPoint RelativePointer::move(DriverPoint from, const Rect& picture, int dx, int dy) {
  if (picture.w <= 0 || picture.h <= 0) return from;
  const int ux = whole(dx, picture.w, kDriverWidth, rest_x_);
  const int uy = whole(dy, picture.h, kDriverHeight, rest_y_);
  const DriverPoint to = moved(from, ux, uy);
  // Against an edge there is nothing left to keep.
  if (to.x != from.x + ux) rest_x_ = 0;
  if (to.y != from.y + uy) rest_y_ = 0;
  return to;
}

}  // namespace quellix::common
