/*
 * Writes palette indices straight into a picture, corners included and without clipping, so a
 * rectangle must lie within the 320 x 200 pixels.
 */
#include "picture.h"

namespace quellix::assets {

void fill(Picture& pic, const Rect& r, std::uint8_t colour) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) pic.at(x, y) = colour;
}

void outline(Picture& pic, const Rect& r, std::uint8_t colour) {
  for (int x = r.x1; x <= r.x2; ++x) pic.at(x, r.y1) = pic.at(x, r.y2) = colour;
  for (int y = r.y1; y <= r.y2; ++y) pic.at(r.x1, y) = pic.at(r.x2, y) = colour;
}

void bevel(Picture& pic, const Rect& r, std::uint8_t light, std::uint8_t dark) {
  for (int x = r.x1; x <= r.x2; ++x) {
    pic.at(x, r.y1) = light;
    pic.at(x, r.y2) = dark;
  }
  // Both corner rows are left out, so the top right corner stays light and the bottom left one
  // dark.
  for (int y = r.y1 + 1; y < r.y2; ++y) {
    pic.at(r.x1, y) = light;
    pic.at(r.x2, y) = dark;
  }
}

int dither4(int x, int y) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kBayer[y & 3][x & 3];
}

void vertical_ramp(Picture& pic, const Rect& r, int first, int last) {
  const int rows = r.height();
  const int steps = last >= first ? last - first : first - last;
  const int dir = last >= first ? 1 : -1;
  for (int y = r.y1; y <= r.y2; ++y) {
    // Position along the ramp in sixteenths of an index step.
    const int pos16 = rows > 1 ? (y - r.y1) * steps * 16 / (rows - 1) : 0;
    for (int x = r.x1; x <= r.x2; ++x) {
      // A remainder of 8 lifts the pixels with thresholds 0 to 7, half of each 4 x 4 tile; a
      // remainder of 0 lifts none, so with several rows the bottom one is exactly last.
      const int step = pos16 / 16 + ((pos16 % 16) > dither4(x, y) ? 1 : 0);
      pic.at(x, y) = static_cast<std::uint8_t>(first + dir * step);
    }
  }
}

}  // namespace quellix::assets
