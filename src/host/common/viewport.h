// Where the PC's picture sits in the window, and where a window point lands on it.
#pragma once

namespace quellix::common {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A CRT shows the 320 x 200 (and the 640 x 200 text) picture at 4:3 whatever its pixel count,
// so the picture is the largest 4:3 area centred in the window; the rest are black bars.
Rect picture_rect(int width, int height);

// For players who want every pixel the same size: the largest picture in which each of the
// 320 x 200 game pixels is a block of n x m window pixels, n and m whole numbers, centred. The
// 4:3 shape asks for m = 1.2 n; m is that rounded to the nearest whole number, or, when that
// does not fit, rounded the other way, but never below n (square pixels, the 16:10 shape, are
// as flat as the picture gets). A window too small for 320 x 200 shows picture_rect.
Rect integer_picture_rect(int width, int height);

// Mouse driver coordinates: x 0..639, y 0..199 over the whole picture.
struct DriverPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const DriverPoint&, const DriverPoint&) = default;
};

inline constexpr int kDriverWidth = 640;
inline constexpr int kDriverHeight = 200;

// A point of the window (in the same units as picture) to the driver's coordinates. Points on
// the bars, or outside the window while a button is held, clamp to the nearest edge.
DriverPoint to_driver(const Rect& picture, int x, int y);

}  // namespace quellix::common
