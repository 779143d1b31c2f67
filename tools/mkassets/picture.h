// A 320 x 200 picture of palette indices, the shape of every picture the game loads, and the
// few drawing helpers the pictures are made with.
#pragma once

#include <cstdint>
#include <vector>

namespace quellix::assets {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Picture {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(kWidth * kHeight);

  std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y * kWidth + x)]; }
};

// A rectangle with both corners included, the way the game's region table names them.
struct Rect {
  int x1, y1, x2, y2;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
};

void fill(Picture& pic, const Rect& r, std::uint8_t colour);
// The one-pixel outline of r.
void outline(Picture& pic, const Rect& r, std::uint8_t colour);
// A raised edge: light along the top and left, dark along the bottom and right.
void bevel(Picture& pic, const Rect& r, std::uint8_t light, std::uint8_t dark);
// Vertical colour ramp over r: row by row from first to last index, the steps between whole
// indices spread by an ordered dither so the bands do not show.
void vertical_ramp(Picture& pic, const Rect& r, int first, int last);

// The 4 x 4 ordered-dither threshold of a pixel, 0..15.
int dither4(int x, int y);

}  // namespace quellix::assets
