// Lettering with the game's own font, taken from the glyph cells of the sheet being built, so
// the menu speaks in the same letters as the rest of the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "picture.h"

namespace quellix::assets {

// The pixels the font is drawn with, which the lettering recolours.
struct FontInk {
  std::uint8_t ink;
  std::uint8_t shade;
};

// Width of text as the game advances over it.
int font_text_width(std::string_view text);
// First and last row, counted from the cell top, in which the glyphs of text hold any ink or
// shade; {0, -1} when none do.
struct InkRows {
  int first, last;
};
InkRows font_ink_rows(const Picture& sheet, std::string_view text, FontInk font);
// Copies the strokes of text's glyphs from the sheet's font cells to (x, y) of the same sheet,
// advancing the way the game's text() does, in to.ink with a drop shadow in to.shade.
void draw_font_text(Picture& sheet, int x, int y, std::string_view text, FontInk font, FontInk to);

}  // namespace quellix::assets
