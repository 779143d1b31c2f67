// The mouse cursors. The wall cursors are 5 x 5 with the wall's origin at their centre; the
// menu pointer is 6 x 5 and points with its top-left pixel, where the mouse is.
#include "palette.h"
#include "sheet_layout.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

// '#' the mark, '+' its dark rim, '.' transparent.
void stamp(Picture& sheet, const Rect& at, const char* const rows[]) {
  for (int y = 0; y < at.height(); ++y)
    for (int x = 0; x < at.width(); ++x) {
      const char c = rows[y][x];
      sheet.at(at.x1 + x, at.y1 + y) = c == '#'   ? colour::kCursor
                                       : c == '+' ? colour::kCursorRim
                                                  : colour::kTransparent;
    }
}

// A girder standing up: the next wall grows vertically.
constexpr const char* kVertical[] = {"+###+", ".+#+.", ".+#+.", ".+#+.", "+###+"};
// The same girder lying down: the next wall grows horizontally.
constexpr const char* kHorizontal[] = {"+...+", "#+++#", "#####", "#+++#", "+...+"};
constexpr const char* kPointer[] = {"####+.", "###+..", "####+.", "#++##+", "+..+##"};

}  // namespace

void draw_cursors(Picture& sheet) {
  stamp(sheet, layout::kCursorVertical, kVertical);
  stamp(sheet, layout::kCursorHorizontal, kHorizontal);
  stamp(sheet, layout::kMenuPointer, kPointer);
}

}  // namespace quellix::assets
