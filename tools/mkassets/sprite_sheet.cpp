#include "sprite_sheet.h"

#include "font_art.h"
#include "palette.h"
#include "sheet_layout.h"

namespace quellix::assets {

FontInk sheet_font_ink() { return {colour::kInk, colour::kShade}; }

Picture build_sheet() {
  Picture sheet;  // all black: the unused parts and the cursor's scratch corner
  draw_cursors(sheet);
  // The glyph cells are transparent wherever the font puts no ink.
  fill(sheet, layout::kFont, colour::kTransparent);
  const FontInk font = sheet_font_ink();
  draw_font(sheet.px.data(), font.ink, font.shade);
  draw_messages(sheet);
  draw_balls(sheet);
  draw_menu(sheet);
  return sheet;
}

}  // namespace quellix::assets
