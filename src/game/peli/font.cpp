// The game's proportional font: glyph rectangles of the sprite sheet, blitted with transparency.
#include <iterator>

#include "font_glyphs.h"
#include "peli.h"

namespace quellix {

int mxx;

namespace {

// For each byte, 1 + the index of the first glyph of that character in kGlyphs, 0 for none:
// the same answer as searching the list from its start, looked up once per character instead
// of searched for at every character of every status line.
struct GlyphIndex {
  unsigned char at[256] = {};
  constexpr GlyphIndex() {
    for (int k = static_cast<int>(std::size(kGlyphs)) - 1; k >= 0; --k)
      at[static_cast<unsigned char>(kGlyphs[k].ch)] = static_cast<unsigned char>(k + 1);
  }
};
constexpr GlyphIndex kGlyphIndex;
static_assert(std::size(kGlyphs) < 256, "a glyph's index fits a byte");

}  // namespace

const Glyph* find_glyph(char ch) {
  const unsigned char k = kGlyphIndex.at[static_cast<unsigned char>(ch)];
  return k == 0 ? nullptr : &kGlyphs[k - 1];
}

void text(int x2, int y2, const char* teksti, int luku2) {
  int yy = y2;
  int xx = x2 > 0 ? x2 : mxx;
  for (const char* c = teksti; *c; ++c) {
    if (const Glyph* g = find_glyph(*c)) {
      esiin(xx, yy, g->c1, g->r1, g->c2, g->r2 + 1, 0, luku2);
      xx += g->advance;
    } else if (*c == ' ') {
      xx += kSpaceAdvance;
    } else if (*c == '@') {
      // deliberate: a new line starts at column 5, not at x2, and mxx keeps only the column.
      xx = 5;
      yy += 7;
    }
    // Everything else has no glyph and takes no room.
  }
  mxx = xx;
}

}  // namespace quellix
