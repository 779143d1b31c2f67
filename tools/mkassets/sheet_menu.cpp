// The game menu: five plates in a column, each in a normal and a highlighted version. Between
// the plates the sheet is black, as the menu's own clearing leaves it, so the column looks
// the same whether the game shows it whole or item by item.
#include <string_view>

#include "palette.h"
#include "sheet_layout.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

struct Style {
  std::uint8_t face, light, dark;
  FontInk label;
};

void label(Picture& sheet, const Rect& r, std::string_view text, FontInk to) {
  const FontInk font = sheet_font_ink();
  const InkRows rows = font_ink_rows(sheet, text, font);
  const int x = r.x1 + (r.width() - font_text_width(text)) / 2;
  const int y = r.y1 + (r.height() - (rows.last - rows.first + 1)) / 2 - rows.first;
  draw_font_text(sheet, x, y, text, font, to);
}

// A command: a raised plate with its name on it; the highlighted one also gets a brass
// arrowhead at each end, pointing at the name.
void command(Picture& sheet, const Rect& r, std::string_view text, const Style& s, bool marked) {
  fill(sheet, r, s.face);
  bevel(sheet, r, s.light, s.dark);
  label(sheet, r, text, s.label);
  if (!marked) return;
  const int mid = (r.y1 + r.y2) / 2;
  for (int k = 0; k < 3; ++k)
    for (int dy = -(2 - k); dy <= 2 - k; ++dy) {
      sheet.at(r.x1 + 2 + k, mid + dy) = colour::kBrassLight;
      sheet.at(r.x2 - 2 - k, mid + dy) = colour::kBrassLight;
    }
}

// The second item does nothing when clicked, so it is no button: a brass name plate with
// the game's name, held by a rivet at each end.
void name_plate(Picture& sheet, const Rect& r, bool lit) {
  using namespace colour;
  fill(sheet, r, kPanelDeep);
  const Rect plate{r.x1 + 6, r.y1 + 1, r.x2 - 6, r.y2 - 1};
  fill(sheet, plate, lit ? kPanelLight : kPanelDark);
  outline(sheet, plate, lit ? kBrassLight : kBrass);
  bevel(sheet, {plate.x1 + 1, plate.y1 + 1, plate.x2 - 1, plate.y2 - 1}, kBrassDark, kPanelDeep);
  const int mid = (r.y1 + r.y2) / 2;
  for (int x : {plate.x1 + 4, plate.x2 - 4}) {
    sheet.at(x, mid) = lit ? kBrassLight : kBrass;
    sheet.at(x + 1, mid) = kBrassDark;
  }
  label(sheet, plate, "QUELLIX", {kGoldText, kGoldShade});
}

}  // namespace

void draw_menu(Picture& sheet) {
  using namespace colour;
  const Style normal{kPanel, kPanelEdge, kPanelDeep, {kLabel, kPanelDeep}};
  const Style lit{kSelect, kSelectLight, kPanelDeep, {kLabelLit, kLabelLitShade}};
  constexpr std::string_view kCommands[layout::kMenuItems] = {"NEW GAME", "", "HI-SCORES",
                                                              "INFORMATION", "QUIT"};
  fill(sheet, layout::kMenuPanel, kFree);
  for (int item = 0; item < layout::kMenuItems; ++item) {
    for (bool highlighted : {false, true}) {
      const Rect r = layout::menu_item(item, highlighted);
      if (item == 1)
        name_plate(sheet, r, highlighted);
      else
        command(sheet, r, kCommands[item], highlighted ? lit : normal, highlighted);
    }
  }
}

}  // namespace quellix::assets
