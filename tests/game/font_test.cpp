// The font: where each glyph comes from on the sheet, where it lands, and the text cursor that
// joins one call's text to the next.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "buffer_probe.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::at;
using testing::fill_pattern;
using testing::written;

// Draws text with text() and compares the result pixel by pixel with a table of sheet cells. The
// fixture fills sheet buffer 0 with a pattern; glyphs are copied from there into buffer 2 or, with
// kScreen, onto the screen, and written() gives the offsets that no longer hold the background
// value. The cursor mxx is global and outlives a call, so the tests of continued text depend on
// the order of their text() calls. A change to the sheet layout has to be followed in kCells,
// which supplies the expected cells, areas and advances.
struct Cell {
  char ch;
  int c1, c2;  // sheet columns, both included
  int r1, r2;  // sheet rows, both included
  // How far mxx moves, which can be less than the cell is wide: 'I' covers columns 57 to 63, seven
  // in all, but advances 4, so the next glyph may overwrite its last three.
  int advance;
};
void PrintTo(const Cell& c, std::ostream* os) { *os << "'" << c.ch << "'"; }

// The font as the sprite sheet is drawn for it.
const Cell kCells[] = {
    {'A', 1, 7, 5, 13, 7},      {'B', 8, 14, 5, 13, 7},     {'C', 15, 21, 5, 13, 7},
    {'D', 22, 28, 5, 13, 7},    {'E', 29, 35, 5, 13, 7},    {'F', 35, 42, 5, 13, 7},
    {'G', 43, 49, 5, 13, 6},    {'H', 50, 56, 5, 13, 7},    {'I', 57, 63, 5, 13, 4},
    {'J', 63, 70, 5, 13, 6},    {'K', 70, 77, 5, 13, 7},    {'L', 78, 84, 5, 13, 6},
    {'M', 84, 91, 5, 13, 8},    {'N', 92, 98, 5, 13, 7},    {'O', 99, 105, 5, 13, 7},
    {'P', 105, 112, 5, 13, 7},  {'Q', 112, 119, 5, 13, 7},  {'R', 120, 126, 5, 13, 7},
    {'S', 127, 133, 5, 13, 7},  {'T', 134, 140, 5, 13, 7},  {'U', 141, 147, 5, 13, 7},
    {'V', 148, 154, 5, 13, 7},  {'W', 154, 161, 5, 13, 7},  {'X', 161, 168, 5, 13, 7},
    {'Y', 168, 175, 5, 13, 7},  {'Z', 176, 182, 5, 13, 7},

    {',', 0, 7, 14, 23, 4},     {'!', 7, 14, 14, 22, 4},    {'-', 16, 21, 14, 22, 5},
    {'?', 21, 28, 14, 22, 7},   {'%', 29, 35, 14, 22, 7},   {'1', 36, 42, 14, 22, 5},
    {'2', 43, 49, 14, 22, 6},   {'3', 51, 56, 14, 22, 5},   {'4', 58, 63, 14, 22, 5},
    {'5', 65, 70, 14, 22, 5},   {'6', 71, 77, 14, 22, 6},   {'7', 78, 84, 14, 22, 5},
    {'8', 85, 91, 14, 22, 6},   {'9', 92, 98, 14, 22, 6},   {'0', 99, 106, 14, 22, 6},
    {':', 108, 113, 14, 22, 3}, {'+', 113, 120, 14, 22, 7}, {'=', 120, 127, 14, 22, 5},
    {'"', 127, 134, 14, 22, 4}, {'(', 134, 141, 14, 23, 4}, {')', 142, 148, 14, 23, 4},
    {'.', 148, 155, 14, 22, 3}, {'/', 155, 162, 14, 22, 8}, {'_', 162, 170, 14, 22, 8},

    {'a', 1, 7, 23, 31, 6},     {'b', 8, 14, 23, 31, 5},    {'c', 15, 21, 23, 31, 5},
    {'d', 22, 28, 23, 31, 5},   {'e', 29, 35, 23, 31, 5},   {'f', 37, 42, 23, 31, 5},
    {'g', 43, 49, 23, 31, 5},   {'h', 51, 56, 23, 31, 5},   {'i', 57, 63, 23, 31, 3},
    {'j', 65, 70, 23, 31, 5},   {'k', 72, 77, 23, 31, 6},   {'l', 79, 84, 23, 31, 3},
    {'m', 85, 91, 23, 31, 6},   {'n', 92, 98, 23, 31, 5},   {'o', 99, 105, 23, 31, 5},
    {'p', 106, 112, 23, 31, 5}, {'q', 113, 119, 23, 31, 6}, {'r', 120, 126, 23, 31, 4},
    {'s', 127, 133, 23, 31, 6}, {'t', 134, 140, 23, 31, 5}, {'u', 141, 147, 23, 31, 5},
    {'v', 148, 154, 23, 31, 5}, {'w', 155, 161, 23, 31, 6}, {'x', 163, 168, 23, 31, 3},
    {'y', 169, 175, 23, 31, 5}, {'z', 176, 182, 23, 31, 6},
};

const Cell& cell_of(char ch) {
  for (const Cell& c : kCells)
    if (c.ch == ch) return c;
  // A character missing from the table ends the test here, as there is no cell to refer to.
  throw std::logic_error(std::string("no cell for ") + ch);
}

// The sheet in buffer 0 holds a value of its own at every pixel, none of them 255 or 0, so each
// pixel drawn into the zero compose buffer shows which sheet pixel it came from.
class Font : public ::testing::Test {
 protected:
  Font() { fill_pattern(kuva[0]); }
  testing::GameTest game_;
};

// The whole cell of ch, drawn with its top-left corner at (x, y) of the buffer, is there.
void expect_glyph(const unsigned char* to, char ch, int x, int y) {
  const Cell& c = cell_of(ch);
  // Both bounds are included, hence <=. The first mismatch leaves this helper, which spares dozens
  // of messages for one misplaced glyph, but the calling test goes on.
  for (int row = c.r1; row <= c.r2; ++row)
    for (int col = c.c1; col <= c.c2; ++col)
      ASSERT_EQ(to[at(x + col - c.c1, y + row - c.r1)], kuva[0][at(col, row)])
          << "'" << ch << "' sheet pixel (" << col << ", " << row << ")";
}

// The first column of ch's cell at (x, y): what is left of a glyph that the next one overlaps.
void expect_first_column(const unsigned char* to, char ch, int x, int y) {
  const Cell& c = cell_of(ch);
  for (int row = c.r1; row <= c.r2; ++row)
    EXPECT_EQ(to[at(x, y + row - c.r1)], kuva[0][at(c.c1, row)]) << "'" << ch << "' row " << row;
}

int area(char ch) {
  const Cell& c = cell_of(ch);
  // The bounds are inclusive, so 'A' gives 7 * 9 = 63 and ',' gives 8 * 10 = 80.
  return (c.c2 - c.c1 + 1) * (c.r2 - c.r1 + 1);
}

class EveryGlyph : public Font, public ::testing::WithParamInterface<Cell> {};

TEST_P(EveryGlyph, CopiesItsCellAndAdvances) {
  const Cell& c = GetParam();
  const char s[2] = {c.ch, 0};
  text(100, 50, s, 2);
  expect_glyph(kuva[2], c.ch, 100, 50);
  // The cell itself has been found complete, so an equal count means that nothing was drawn
  // outside it. Counting works because the pattern holds no 0.
  EXPECT_EQ(written(kuva[2], 0).size(), static_cast<std::size_t>(area(c.ch)));
  EXPECT_EQ(mxx, 100 + c.advance);
}

INSTANTIATE_TEST_SUITE_P(Sheet, EveryGlyph, ::testing::ValuesIn(kCells), [](const auto& c) {
  // Test names may hold only letters and digits, so '%' becomes Char37.
  return "Char" + std::to_string(static_cast<int>(c.param.ch));
});

TEST_F(Font, TimeLabelLeavesTheCursorWhereTheFigureContinues) {
  // The cursor goes 250, T +7 = 257, I +4 = 261, M +8 = 269, E +7 = 276, colon +3 = 279, space +5
  // = 284. The colon is the last glyph drawn, so it alone can be checked whole.
  text(250, 0, "TIME: ", kScreen);
  expect_first_column(pixel, 'T', 250, 0);
  expect_first_column(pixel, 'I', 257, 0);
  expect_first_column(pixel, 'M', 261, 0);
  expect_first_column(pixel, 'E', 269, 0);
  expect_glyph(pixel, ':', 276, 0);
  EXPECT_EQ(mxx, 284);
  // Nothing left of the T, right of the colon or below the row of glyphs.
  for (int k : written(pixel, 0)) {
    EXPECT_GE(k % 320, 250) << "offset " << k;
    EXPECT_LE(k % 320, 281) << "offset " << k;
    EXPECT_LT(k / 320, 9) << "offset " << k;
  }

  // Column 0 continues at 284 even though this call draws into another buffer: the cursor belongs
  // to no buffer.
  text(0, 0, "1", 2);
  expect_glyph(kuva[2], '1', 284, 0);
  EXPECT_EQ(written(kuva[2], 0).size(), static_cast<std::size_t>(area('1')));
  EXPECT_EQ(mxx, 289);
}

TEST_F(Font, AtSignBreaksTheLineToColumnFive) {
  text(50, 10, "A@B", 2);
  expect_glyph(kuva[2], 'A', 50, 10);
  // The break adds 7 to the row, 10 + 7 = 17, and B ends at 5 + 7 = 12. The two cells share rows
  // but not columns, so their areas can be added below.
  expect_glyph(kuva[2], 'B', 5, 17);
  EXPECT_EQ(written(kuva[2], 0).size(), static_cast<std::size_t>(area('A') + area('B')));
  EXPECT_EQ(mxx, 12);
}

class Continuation : public Font, public ::testing::WithParamInterface<int> {};

TEST_P(Continuation, StartsAtTheCursorOnTheRowItIsGiven) {
  text(100, 80, "B", 2);  // leaves the cursor at column 107
  // A column of 0 or less means the cursor's column, 107 here. The row is not remembered, so 30
  // replaces 80.
  text(GetParam(), 30, "C", 2);
  expect_glyph(kuva[2], 'C', 107, 30);
  EXPECT_EQ(mxx, 114);
}

INSTANTIATE_TEST_SUITE_P(Columns, Continuation, ::testing::Values(0, -3),
                         [](const auto& c) { return c.param == 0 ? "Zero" : "Negative"; });

TEST_F(Font, EmptyTextDrawsNothingAndMovesTheCursorOnlyToAGivenColumn) {
  mxx = 77;
  text(0, 10, "", 2);
  EXPECT_EQ(mxx, 77);
  text(-3, 10, "", 2);
  EXPECT_EQ(mxx, 77);
  text(30, 10, "", 2);
  EXPECT_EQ(mxx, 30);
  EXPECT_EQ(written(kuva[2], 0), std::vector<int>{});
}

TEST_F(Font, SpaceMovesOnFiveAndDrawsNothing) {
  text(40, 10, "  ", 2);
  EXPECT_EQ(mxx, 50);
  EXPECT_EQ(written(kuva[2], 0), std::vector<int>{});
}

TEST_F(Font, CharactersWithoutAGlyphTakeNoRoom) {
  // The apostrophe has no cell and adds nothing: d, o and n take the cursor from 20 to 35, and t
  // starts right there.
  text(20, 60, "don't", 2);
  expect_first_column(kuva[2], 'd', 20, 60);
  expect_first_column(kuva[2], 'o', 25, 60);
  expect_first_column(kuva[2], 'n', 30, 60);
  expect_glyph(kuva[2], 't', 35, 60);
  EXPECT_EQ(mxx, 40);
}

TEST_F(Font, EveryOtherCharacterIsIgnored) {
  std::string others;
  // Code 0 would end the string. Space and '@' are left out because they move the cursor without
  // having a cell. All the others go into one call, so a single one that took room would shift mxx
  // from 100.
  for (int code = 1; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    if (ch == ' ' || ch == '@') continue;
    bool has_cell = false;
    for (const Cell& c : kCells) has_cell = has_cell || c.ch == ch;
    if (!has_cell) others += ch;
  }
  text(100, 50, others.c_str(), 2);
  EXPECT_EQ(mxx, 100);
  EXPECT_EQ(written(kuva[2], 0), std::vector<int>{});
}

TEST_F(Font, PictureStaysVisibleWhereTheCellHasNoInk) {
  testing::fill_all(kuva[2], 9);
  const Cell& a = cell_of('A');
  // This point is column 2, row 3 of the cell, so it lands at (52, 13). The second one is the
  // corner, at (50, 10). Both must keep the background 9, leaving 63 - 2 = 61 changed pixels.
  kuva[0][at(a.c1 + 2, a.r1 + 3)] = kTransparent;
  kuva[0][at(a.c1, a.r1)] = kTransparent;
  text(50, 10, "A", 2);
  EXPECT_EQ(kuva[2][at(52, 13)], 9);
  EXPECT_EQ(kuva[2][at(50, 10)], 9);
  EXPECT_EQ(kuva[2][at(51, 10)], kuva[0][at(a.c1 + 1, a.r1)]);
  EXPECT_EQ(written(kuva[2], 9).size(), static_cast<std::size_t>(area('A') - 2));
}

}  // namespace
}  // namespace quellix
