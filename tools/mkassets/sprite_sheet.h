// The sprite sheet "pics2.pcx": cursors, font, message boxes, ball animation and menu, each at
// the place the game copies it from.
#pragma once

#include "font_text.h"
#include "picture.h"

namespace quellix::assets {

// The colours the font is drawn in.
FontInk sheet_font_ink();

Picture build_sheet();

// The parts, in the order build_sheet draws them. The menu letters its items with the font,
// so it comes after it.
void draw_cursors(Picture& sheet);
void draw_messages(Picture& sheet);
void draw_balls(Picture& sheet);
void draw_menu(Picture& sheet);

}  // namespace quellix::assets
