// The game's proportional font, painted into the glyph cells of the sprite sheet.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quellix::assets {

// Rows per strip: one glyph cell, top to bottom.
inline constexpr int kFontArtRows = 9;

// Glyphs drawn side by side: the characters in order, and for each row of the cell one block
// per character, separated by a space. A block is exactly the character's advance wide and
// starts at the first column of its cell; '#' is ink and '.' leaves the sheet as it is.
struct FontStrip {
  std::string_view chars;
  std::array<std::string_view, kFontArtRows> rows;
};

// Paints every glyph of the game's font into sheet (320 x 200, pixel (x, y) at y * 320 + x)
// in ink. The glyph cells must already hold the transparent colour; no other pixel is written.
// The font is drawn without shade: see font_art.cpp.
void draw_font(unsigned char* sheet, unsigned char ink, unsigned char shade);

// Paints the strips. Ends the program with a message on the standard error stream when a
// strip is malformed or would ink a pixel that is not its glyph's alone, so that no sheet with
// a glyph bleeding into another's cell is ever written.
void draw_font_strips(unsigned char* sheet, std::span<const FontStrip> strips, unsigned char ink);

}  // namespace quellix::assets
