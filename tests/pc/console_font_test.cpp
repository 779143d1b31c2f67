#include "console_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace {

using Rows = std::array<std::uint8_t, 8>;

Rows rows_of(int c) {
  const std::uint8_t* glyph = quellix::pc::console_glyph(static_cast<unsigned char>(c));
  Rows rows{};
  std::copy_n(glyph, 8, rows.begin());
  return rows;
}

bool blank(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

TEST(ConsoleFont, EveryPrintableCharacterButSpaceHasInk) {
  EXPECT_TRUE(blank(rows_of(' ')));
  for (int c = 33; c <= 126; ++c) EXPECT_FALSE(blank(rows_of(c))) << "character " << c;
}

TEST(ConsoleFont, NoTwoPrintableCharactersLookAlike) {
  std::map<Rows, int> first_with;
  for (int c = 32; c <= 126; ++c) {
    const auto [it, fresh] = first_with.emplace(rows_of(c), c);
    EXPECT_TRUE(fresh) << "character " << c << " looks like character " << it->second;
  }
}

TEST(ConsoleFont, CharactersOutsidePrintableAsciiShowABlankCell) {
  for (int c : {0, 1, 9, 10, 13, 27, 31, 127, 128, 176, 219, 255}) {
    EXPECT_TRUE(blank(rows_of(c))) << "character " << c;
  }
}

// The last column and the last row of every cell stay blank, so that neither neighbouring
// characters nor consecutive lines of text run into each other.
TEST(ConsoleFont, GlyphsLeaveTheirLastColumnAndRowBlank) {
  for (int c = 32; c <= 126; ++c) {
    const Rows rows = rows_of(c);
    EXPECT_EQ(rows[7], 0) << "character " << c;
    for (int y = 0; y < 8; ++y) EXPECT_EQ(rows[y] & 1, 0) << "character " << c << " row " << y;
  }
}

// Capitals and digits fill the glyph height: ink in both the top and the seventh row.
TEST(ConsoleFont, CapitalsAndDigitsStandSevenRowsTall) {
  for (int c = 0; c < 128; ++c) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) continue;
    const Rows rows = rows_of(c);
    EXPECT_NE(rows[0], 0) << "character " << c;
    EXPECT_NE(rows[6], 0) << "character " << c;
  }
}

}  // namespace
