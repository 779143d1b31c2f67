// A finger on the picture, as the mouse driver's place. Under a finger the player aims with the
// finger's middle, which also hides the cursor; on a touchpad the finger moves the cursor by as
// much as it moves over the picture.
#pragma once

#include <cstdint>

#include "viewport.h"

namespace quellix::common {

// The game's cursor is a 5 x 5 square whose top left is the mouse's place and whose centre is
// where a wall starts: the driver's place that puts that centre under the point (x, y) of the
// window. Near the top and left edges the square stops at the edge.
DriverPoint centred_under(const Rect& picture, int x, int y);

// A finger dragged over a touchpad: the cursor follows by the same share of the picture.
class RelativePointer {
 public:
  // The finger moved by (dx, dy) in the picture's units (picture.w by picture.h for the whole
  // picture); the cursor moves from `from` by as much, kept on the picture. What is less than
  // a driver unit is kept for the next move, so that a slow drag still gets somewhere.
  DriverPoint move(DriverPoint from, const Rect& picture, int dx, int dy);
  // A new drag starts from whole units.
  void forget() { rest_x_ = rest_y_ = 0; }

 private:
  // What did not make a whole unit, in units of 1 / picture.w (1 / picture.h down).
  std::int64_t rest_x_ = 0;
  std::int64_t rest_y_ = 0;
};

}  // namespace quellix::common
