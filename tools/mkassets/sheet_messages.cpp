// The two message boxes the game puts in the middle of the field when a level ends: framed
// night-blue panels with the news in large letters.
#include <string_view>

#include "big_letters.h"
#include "palette.h"
#include "sheet_layout.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

// A panel of the menu's kind: dark rim, raised edge, a thin accent line inside, which ends
// at row accent_bottom. No pixel is transparent and none is black, so neither the playfield
// nor the stars show through.
void panel(Picture& sheet, const Rect& r, std::uint8_t accent, int accent_bottom) {
  using namespace colour;
  fill(sheet, r, kPanelDark);
  outline(sheet, r, kPanelDeep);
  bevel(sheet, {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, kPanelEdge, kPanelDeep);
  outline(sheet, {r.x1 + 3, r.y1 + 3, r.x2 - 3, accent_bottom}, accent);
}

void centred(Picture& sheet, const Rect& r, int y, std::string_view text, const BigStyle& style) {
  const int x = r.x1 + (r.width() - big_text_width(text, style.scale)) / 2;
  draw_big_text(sheet, x, y, text, style);
}

}  // namespace

void draw_messages(Picture& sheet) {
  using namespace colour;
  const BigStyle green{2, kGreenFirst, kLetterRamp, kPanelDeep};
  const Rect& done = layout::kLevelComplete;
  panel(sheet, done, kGreenFirst, done.y2 - 3);
  centred(sheet, done, done.y1 + 8, "LEVEL", green);
  centred(sheet, done, done.y1 + 26, "COMPLETE", green);

  const BigStyle red{2, kRedFirst, kLetterRamp, kPanelDeep};
  const Rect& over = layout::kGameOver;
  // The game writes its own line over the bottom of this box: it gets a plain dark footer
  // below the accent line.
  const int footer = over.y1 + layout::kGameOverTextRow - 2;
  panel(sheet, over, kRedFirst, footer - 2);
  fill(sheet, {over.x1 + 2, footer, over.x2 - 2, over.y2 - 2}, kPanelDeep);
  centred(sheet, over, over.y1 + 9, "GAME", red);
  centred(sheet, over, over.y1 + 27, "OVER", red);
}

}  // namespace quellix::assets
