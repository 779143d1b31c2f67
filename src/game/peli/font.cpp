// The game's proportional font: glyph rectangles of the sprite sheet, blitted with transparency.
#include "font_glyphs.h"
#include "peli.h"

namespace quellix {

int mxx;

const Glyph* find_glyph(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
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
