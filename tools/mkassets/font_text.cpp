/*
 * Measures, scans and copies lettering through the glyph cells that find_glyph gives for each
 * character. A cell pixel counts as part of a stroke only when it matches the font's ink or shade.
 * Characters without a glyph draw nothing, and only the space among them takes any width.
 */
#include "font_text.h"

#include "font_glyphs.h"

namespace quellix::assets {

int font_text_width(std::string_view text) {
  int w = 0;
  for (char ch : text) {
    if (const Glyph* g = find_glyph(ch))
      w += g->advance;
    else if (ch == ' ')
      w += kSpaceAdvance;
  }
  return w;
}

InkRows font_ink_rows(const Picture& sheet, std::string_view text, FontInk font) {
  InkRows rows{0, -1};
  bool any = false;
  for (char ch : text) {
    const Glyph* g = find_glyph(ch);
    if (!g) continue;
    for (int y = g->r1; y <= g->r2; ++y)
      for (int x = g->c1; x <= g->c2; ++x) {
        const std::uint8_t v = sheet.at(x, y);
        if (v != font.ink && v != font.shade) continue;
        // Rows count from the cell's top: a stroke at y = 23 in a cell with r1 = 20 is row 3.
        const int row = y - g->r1;
        if (!any || row < rows.first) rows.first = row;
        if (!any || row > rows.last) rows.last = row;
        any = true;
      }
  }
  return rows;
}

void draw_font_text(Picture& sheet, int x, int y, std::string_view text, FontInk font, FontInk to) {
  // Shadows first, one pixel down and right, so that no shadow covers a stroke.
  for (int pass = 0; pass < 2; ++pass) {
    // Both passes read the same cells, so the target must not overlap the glyphs being copied.
    const int off = pass == 0 ? 1 : 0;
    int cx = x;
    for (char ch : text) {
      if (const Glyph* g = find_glyph(ch)) {
        for (int r = g->r1; r <= g->r2; ++r)
          for (int c = g->c1; c <= g->c2; ++c) {
            const std::uint8_t v = sheet.at(c, r);
            if (v != font.ink && v != font.shade) continue;
            sheet.at(cx + c - g->c1 + off, y + r - g->r1 + off) =
                pass == 0 || v == font.shade ? to.shade : to.ink;
          }
        cx += g->advance;
      } else if (ch == ' ') {
        cx += kSpaceAdvance;
      }
    }
  }
}

}  // namespace quellix::assets
