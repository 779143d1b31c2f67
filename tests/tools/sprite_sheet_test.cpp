// The sprite sheet: every picture the game copies from it, at its place and in colours that
// behave in play.
#include "sprite_sheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "font_art.h"
#include "palette.h"
#include "pcx.h"
#include "sheet_layout.h"

namespace {

using namespace quellix::assets;
namespace colour = quellix::assets::colour;

const Picture& sheet() {
  static const Picture built = build_sheet();
  return built;
}

struct Region {
  const char* name;
  Rect rect;
  bool may_be_transparent;  // shapes with a transparent surround; panels are solid
};

std::vector<Region> regions() {
  std::vector<Region> all = {
      {"vertical-wall cursor", layout::kCursorVertical, true},
      {"horizontal-wall cursor", layout::kCursorHorizontal, true},
      {"menu pointer", layout::kMenuPointer, true},
      {"font", layout::kFont, true},
      {"level-complete box", layout::kLevelComplete, false},
      {"game-over box", layout::kGameOver, false},
      {"menu", layout::kMenuPanel, false},
  };
  for (int k = 0; k < layout::kBallFrames; ++k)
    all.push_back({"ball frame", layout::ball_frame(k), true});
  return all;
}

template <typename F>
void each_pixel(const Rect& r, F f) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) f(x, y, sheet().at(x, y));
}

TEST(SpriteSheet, NoPictureUsesTheColoursTheStarsErase) {
  for (const Region& region : regions()) {
    each_pixel(region.rect, [&](int x, int y, std::uint8_t v) {
      EXPECT_FALSE(v >= colour::kStarFirst && v < colour::kTransparent)
          << region.name << " at (" << x << ", " << y << ") is " << int{v};
    });
  }
}

TEST(SpriteSheet, PanelsHaveNoTransparentHoles) {
  for (const Region& region : regions()) {
    if (region.may_be_transparent) continue;
    each_pixel(region.rect, [&](int x, int y, std::uint8_t v) {
      EXPECT_NE(v, colour::kTransparent) << region.name << " at (" << x << ", " << y << ")";
    });
  }
}

// The stars go on drifting while a message box waits for the click, and they draw on every
// black pixel of the screen.
TEST(SpriteSheet, MessageBoxesHaveNoBlackForStarsToShowOn) {
  for (const Rect& r : {layout::kLevelComplete, layout::kGameOver})
    each_pixel(r, [&](int x, int y, std::uint8_t v) {
      EXPECT_NE(v, colour::kFree) << "(" << x << ", " << y << ")";
    });
}

// Until the first level starts, the playfield map holds a copy of the sheet and the title
// screen's balls probe it: a growing-wall pixel there would cost a life before play.
TEST(SpriteSheet, HoldsNoGrowingWallColourAnywhere) {
  each_pixel({0, 0, 319, 199}, [&](int x, int y, std::uint8_t v) {
    EXPECT_NE(v, colour::kGrowing) << "(" << x << ", " << y << ")";
  });
}

TEST(SpriteSheet, ScratchCornerHoldsNothingOfItsOwn) {
  std::set<int> seen;
  each_pixel(layout::kScratch, [&](int, int, std::uint8_t v) { seen.insert(v); });
  EXPECT_EQ(seen, std::set<int>{colour::kFree});
}

TEST(SpriteSheet, FontAreaHoldsTheFontAndNothingElse) {
  std::vector<unsigned char> alone(320 * 200, colour::kTransparent);
  const FontInk ink = sheet_font_ink();
  draw_font(alone.data(), ink.ink, ink.shade);
  each_pixel(layout::kFont, [&](int x, int y, std::uint8_t v) {
    EXPECT_EQ(v, alone[static_cast<std::size_t>(y * 320 + x)]) << "(" << x << ", " << y << ")";
  });
}

// Reads a w x h picture of the sheet as rows of '#' (opaque) and '.' (transparent).
std::vector<std::string> mask(const Rect& r) {
  std::vector<std::string> rows;
  for (int y = r.y1; y <= r.y2; ++y) {
    std::string row;
    for (int x = r.x1; x <= r.x2; ++x) row += sheet().at(x, y) == colour::kTransparent ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

TEST(SpriteSheet, HorizontalWallCursorIsTheVerticalOneTurned) {
  const Rect& v = layout::kCursorVertical;
  const Rect& h = layout::kCursorHorizontal;
  bool differs = false;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(sheet().at(h.x1 + x, h.y1 + y), sheet().at(v.x1 + y, v.y1 + x)) << x << "," << y;
      differs |= sheet().at(h.x1 + x, h.y1 + y) != sheet().at(v.x1 + x, v.y1 + y);
    }
  EXPECT_TRUE(differs) << "the two wall cursors look alike";
  // The wall starts under the centre of the cursor, so the mark is there.
  EXPECT_NE(sheet().at(v.x1 + 2, v.y1 + 2), colour::kTransparent);
}

TEST(SpriteSheet, MenuPointerPointsWithItsTopLeftPixel) {
  const Rect& p = layout::kMenuPointer;
  EXPECT_NE(sheet().at(p.x1, p.y1), colour::kTransparent);
  EXPECT_EQ(sheet().at(p.x2, p.y1), colour::kTransparent);
}

TEST(SpriteSheet, BallIsRoundInEveryFrame) {
  const std::vector<std::string> round = {".###.", "#####", "#####", "#####", ".###."};
  for (int k = 0; k < layout::kBallFrames; ++k) EXPECT_EQ(mask(layout::ball_frame(k)), round) << k;
}

TEST(SpriteSheet, BallTurnsFromEveryFrameToTheNext) {
  auto frame = [](int k) {
    std::vector<std::uint8_t> px;
    each_pixel(layout::ball_frame(k), [&](int, int, std::uint8_t v) { px.push_back(v); });
    return px;
  };
  std::set<std::vector<std::uint8_t>> distinct;
  for (int k = 0; k < layout::kBallFrames; ++k) {
    EXPECT_NE(frame(k), frame((k + 1) % layout::kBallFrames)) << "frames " << k << " and next";
    distinct.insert(frame(k));
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(layout::kBallFrames));
}

TEST(SpriteSheet, EachMenuItemChangesWhenHighlighted) {
  for (int item = 0; item < layout::kMenuItems; ++item) {
    const Rect normal = layout::menu_item(item, false);
    const Rect lit = layout::menu_item(item, true);
    int changed = 0;
    for (int y = normal.y1; y <= normal.y2; ++y)
      for (int x = 0; x < layout::kMenuItemWidth; ++x)
        changed += sheet().at(normal.x1 + x, y) != sheet().at(lit.x1 + x, y);
    // More than a pixel here and there: the player must see which item is current.
    EXPECT_GT(changed, normal.width() * normal.height() / 4) << "item " << item + 1;
  }
}

// The menu opens with one copy of the sheet's whole menu column and from then on shows its
// items composed one by one over cleared areas; the two must look the same.
TEST(SpriteSheet, MenuColumnLooksTheSameWholeAndComposedItemByItem) {
  std::vector<unsigned char> source(sheet().px.begin(), sheet().px.end());
  source.resize(quellix::kBufferBytes);
  std::vector<unsigned char> whole(quellix::kBufferBytes, 77), composed(quellix::kBufferBytes, 77);
  unsigned char* saved[3] = {quellix::kuva[0], quellix::kuva[1], quellix::kuva[2]};
  quellix::kuva[0] = source.data();
  quellix::kuva[1] = whole.data();
  quellix::kuva[2] = composed.data();

  quellix::esiin(20, 30, 0, 121, 89, 199, 0, 1);
  struct Item {
    int clear_y1, clear_y2, place_y, sheet_y1, sheet_y2;
  };
  const Item items[] = {{28, 44, 30, 121, 133},
                        {44, 61, 46, 137, 150},
                        {61, 77, 62, 153, 166},
                        {77, 94, 78, 169, 183},
                        {94, 111, 94, 185, 199}};
  for (const Item& it : items) {
    quellix::box(19, it.clear_y1, 110, it.clear_y2, 0, 2);
    quellix::esiin(20, it.place_y, 0, it.sheet_y1, 89, it.sheet_y2, 0, 2);
  }
  for (int i = 0; i < 3; ++i) quellix::kuva[i] = saved[i];

  for (int y = 30; y < 108; ++y)
    for (int x = 20; x < 110; ++x)
      ASSERT_EQ(whole[static_cast<std::size_t>(y * 320 + x)],
                composed[static_cast<std::size_t>(y * 320 + x)])
          << "(" << x << ", " << y << ")";
}

}  // namespace
