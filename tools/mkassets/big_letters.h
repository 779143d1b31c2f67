// Large capitals for the message boxes: a 5 x 7 bitmap per letter, drawn enlarged, filled
// with a colour ramp from top to bottom and set off by a drop shadow.
#pragma once

#include <cstdint>
#include <string_view>

#include "picture.h"

namespace quellix::assets {

struct BigStyle {
  int scale;            // each bitmap pixel becomes scale x scale
  std::uint8_t first;   // the fill ramp: brightest at the top...
  int count;            // ...over this many entries
  std::uint8_t shadow;  // drawn one pixel down and right of every stroke
};

// Width in pixels of text set in the big capitals.
int big_text_width(std::string_view text, int scale);
// Sets text with its top-left corner at (x, y). Letters without a bitmap are left out.
void draw_big_text(Picture& pic, int x, int y, std::string_view text, const BigStyle& style);

}  // namespace quellix::assets
