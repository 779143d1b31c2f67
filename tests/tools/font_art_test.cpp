#include "font_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_glyphs.h"

namespace {

using quellix::Glyph;
using quellix::kGlyphs;
using quellix::assets::draw_font;
using quellix::assets::draw_font_strips;
using quellix::assets::FontStrip;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr unsigned char kInk = 15;
constexpr unsigned char kShade = 8;
constexpr unsigned char kUntouched = 77;

using Sheet = std::vector<unsigned char>;

Sheet drawn_on(unsigned char fill) {
  Sheet sheet(kWidth * kHeight, fill);
  draw_font(sheet.data(), kInk, kShade);
  return sheet;
}

bool covers(const Glyph& g, int x, int y) {
  return x >= g.c1 && x <= g.c2 && y >= g.r1 && y <= g.r2;
}

std::vector<const Glyph*> cells_at(int x, int y) {
  std::vector<const Glyph*> cells;
  for (const Glyph& g : kGlyphs)
    if (covers(g, x, y)) cells.push_back(&g);
  return cells;
}

struct Ink {
  int x, y;
};

// The ink of one glyph: the changed pixels of its cell, which the first test shows belong to
// no other cell.
std::vector<Ink> ink_of(const Sheet& sheet, const Glyph& g) {
  std::vector<Ink> ink;
  for (int y = g.r1; y <= g.r2; ++y)
    for (int x = g.c1; x <= g.c2; ++x)
      if (sheet[y * kWidth + x] != kUntouched) ink.push_back({x, y});
  return ink;
}

// The glyph's ink cut to its bounding box, one string per row, so that the same shape drawn
// one column further along still compares equal.
std::vector<std::string> shape_of(const Sheet& sheet, const Glyph& g) {
  const std::vector<Ink> ink = ink_of(sheet, g);
  if (ink.empty()) return {};
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  for (const Ink& p : ink) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<std::string> rows(static_cast<std::size_t>(bottom - top + 1),
                                std::string(static_cast<std::size_t>(right - left + 1), '.'));
  for (const Ink& p : ink)
    rows[static_cast<std::size_t>(p.y - top)][static_cast<std::size_t>(p.x - left)] = '#';
  return rows;
}

// The game copies whole cells, so ink on a pixel that another cell also covers would appear
// beside that other glyph, and ink past the advance would be overdrawn by the next character.
TEST(FontArt, EveryInkPixelLiesInOneCellAndWithinItsAdvance) {
  const Sheet sheet = drawn_on(kUntouched);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (sheet[y * kWidth + x] == kUntouched) continue;
      const std::vector<const Glyph*> cells = cells_at(x, y);
      ASSERT_EQ(cells.size(), 1u) << "ink at (" << x << ", " << y << ")";
      EXPECT_LT(x - cells[0]->c1, cells[0]->advance)
          << "glyph '" << cells[0]->ch << "' at (" << x << ", " << y << ")";
    }
}

TEST(FontArt, EveryGlyphHasInk) {
  const Sheet sheet = drawn_on(kUntouched);
  for (const Glyph& g : kGlyphs) EXPECT_FALSE(ink_of(sheet, g).empty()) << "glyph '" << g.ch << "'";
}

TEST(FontArt, NoTwoGlyphsHaveTheSameShape) {
  const Sheet sheet = drawn_on(kUntouched);
  std::map<std::vector<std::string>, char> first_with;
  for (const Glyph& g : kGlyphs) {
    const auto [it, fresh] = first_with.emplace(shape_of(sheet, g), g.ch);
    EXPECT_TRUE(fresh) << "glyph '" << g.ch << "' looks like '" << it->second << "'";
  }
}

// Whatever the sheet held before, the font writes only ink or shade, always to the same pixels,
// and only inside the glyph cells.
TEST(FontArt, WritesOnlyInkAndLeavesEveryOtherPixelAsFound) {
  const Sheet reference = drawn_on(kUntouched);
  for (unsigned char fill : {0, 255, 200}) {
    const Sheet sheet = drawn_on(fill);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const unsigned char v = sheet[y * kWidth + x];
        const bool inked = reference[y * kWidth + x] != kUntouched;
        if (inked) {
          ASSERT_TRUE(v == kInk || v == kShade) << "(" << x << ", " << y << ") holds " << +v;
          ASSERT_FALSE(cells_at(x, y).empty()) << "(" << x << ", " << y << ")";
        } else {
          ASSERT_EQ(v, fill) << "(" << x << ", " << y << ") on a sheet of " << +fill;
        }
      }
  }
}

// One blank column at the end of the advance keeps a glyph off the next character. The
// advance of x (3) and of the double quote (4, its first column shared) leave no room for it.
TEST(FontArt, GlyphsLeaveTheLastColumnOfTheirAdvanceBlank) {
  const Sheet sheet = drawn_on(kUntouched);
  for (const Glyph& g : kGlyphs) {
    if (g.ch == 'x' || g.ch == '"') continue;
    for (const Ink& p : ink_of(sheet, g))
      EXPECT_LT(p.x - g.c1, g.advance - 1)
          << "glyph '" << g.ch << "' at (" << p.x << ", " << p.y << ")";
  }
}

// All glyphs of a line share their top row, so letters and digits line up only if they stand
// on the same row of their cells: capitals and digits fill the seven rows above it, small
// letters reach down to it, and only the tails of g, j, p, q and y go below.
TEST(FontArt, LettersAndDigitsStandOnOneBaseline) {
  constexpr int kBaseline = 6;
  const Sheet sheet = drawn_on(kUntouched);
  const std::string tails = "gjpqy";
  for (const Glyph& g : kGlyphs) {
    const bool capital_or_digit = (g.ch >= 'A' && g.ch <= 'Z') || (g.ch >= '0' && g.ch <= '9');
    const bool small = g.ch >= 'a' && g.ch <= 'z';
    if (!capital_or_digit && !small) continue;
    const std::vector<Ink> ink = ink_of(sheet, g);
    ASSERT_FALSE(ink.empty()) << "glyph '" << g.ch << "'";
    int top = kHeight;
    int bottom = -1;
    for (const Ink& p : ink) {
      top = std::min(top, p.y - g.r1);
      bottom = std::max(bottom, p.y - g.r1);
    }
    // Digits start a row lower than capitals: the status line wipes and copies the figures it
    // changes from the second row of their line on, so a digit's ink must not reach the first.
    if (g.ch >= 'A' && g.ch <= 'Z') {
      EXPECT_EQ(top, 0) << "glyph '" << g.ch << "'";
    }
    if (g.ch >= '0' && g.ch <= '9') {
      EXPECT_EQ(top, 1) << "glyph '" << g.ch << "'";
    }
    if (tails.find(g.ch) != std::string::npos) {
      EXPECT_GT(bottom, kBaseline) << "glyph '" << g.ch << "'";
    } else {
      EXPECT_EQ(bottom, kBaseline) << "glyph '" << g.ch << "'";
    }
  }
}

// A strip of art for the painter: the given first row, the rest blank.
class OneRowStrip {
 public:
  OneRowStrip(std::string_view chars, std::string_view first_row)
      : first_(first_row), blank_(first_row) {
    std::replace(blank_.begin(), blank_.end(), '#', '.');
    strip_.chars = chars;
    strip_.rows.fill(blank_);
    strip_.rows[0] = first_;
  }
  OneRowStrip(const OneRowStrip&) = delete;
  OneRowStrip& operator=(const OneRowStrip&) = delete;
  std::span<const FontStrip> strips() const { return {&strip_, 1}; }

 private:
  std::string first_, blank_;
  FontStrip strip_;
};

TEST(FontArt, StripArtLandsAtTheTopLeftOfEachCell) {
  // E's cell starts at column 29 of row 5, i's at column 57 of row 23.
  const OneRowStrip art("Ei", "#.#.... #..");
  Sheet sheet(kWidth * kHeight, kUntouched);
  draw_font_strips(sheet.data(), art.strips(), kInk);
  std::vector<int> inked;
  for (int p = 0; p < kWidth * kHeight; ++p)
    if (sheet[static_cast<std::size_t>(p)] != kUntouched) inked.push_back(p);
  EXPECT_EQ(inked, (std::vector<int>{5 * kWidth + 29, 5 * kWidth + 31, 23 * kWidth + 57}));
}

struct Refused {
  const char* what;
  const char* chars;
  const char* first_row;
  const char* message;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.what; }

class FontArtRefusesDeathTest : public ::testing::TestWithParam<Refused> {};

TEST_P(FontArtRefusesDeathTest, ArtThatBreaksTheCellsOfOthers) {
  const Refused& c = GetParam();
  const OneRowStrip art(c.chars, c.first_row);
  Sheet sheet(kWidth * kHeight, kUntouched);
  EXPECT_DEATH(draw_font_strips(sheet.data(), art.strips(), kInk), c.message) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FontArtRefusesDeathTest,
                         ::testing::Values(
                             // Column 35 ends E's cell and begins F's.
                             Refused{"last column of E", "E", "......#", "'E'.*\\(35, 5\\).*'F'"},
                             Refused{"first column of F", "F", "#......", "'F'.*\\(35, 5\\).*'E'"},
                             // Row 23 is the comma's last row and the small letters' first.
                             Refused{"top row of a", "a", ".#....", "'a'.*\\(2, 23\\).*','"},
                             Refused{"x wider than its advance", "x", "#...", "'x'.*advance of 3"},
                             Refused{"a character without a glyph", "#", "#", "'#'.*no glyph"},
                             Refused{"a stray art character", "I", "#o..", "'I'.*'o'"},
                             Refused{"more blocks than characters", "I", "#... #...",
                                     "'I'.*left over"}),
                         [](const ::testing::TestParamInfo<Refused>& c) {
                           std::string name = c.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
