// The window's own small letters, three cells by five, for what it draws over the picture (the
// on-screen keyboard's labels, a replay's time, notices). Not the game's font: the game's is its
// own business, in its sprite sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewport.h"

namespace quellix::sdl {

inline constexpr int kGlyphW = 3;
inline constexpr int kGlyphH = 5;

// The width of text drawn with cells of cell pixels: a glyph and a cell between each two.
int block_text_width(std::string_view text, int cell);

// Draws text with its top left at (x, y) into target (0xRRGGBB pixels, pitch pixels a row).
// Lower-case letters are drawn as capitals; a character without a glyph leaves its room empty.
void draw_block_text(std::uint32_t* target, int pitch, int x, int y, int cell,
                     std::string_view text, std::uint32_t colour);

// Fills r in target with colour.
void fill_rect(std::uint32_t* target, int pitch, const common::Rect& r, std::uint32_t colour);

}  // namespace quellix::sdl
