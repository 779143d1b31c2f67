// The rectangle copy and the fill: their bounds, the transparent colour, and the 16-bit offsets
// that carry a column past 319 into the next row and never leave a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "buffer_probe.h"
#include "case_names.h"
#include "game_state.h"
#include "pcx.h"

namespace quellix {
namespace {

using testing::at;
using testing::fill_all;
using testing::fill_pattern;
using testing::written;

// (destination offset, source offset) of every pixel a copy must write.
using Copied = std::vector<std::pair<int, int>>;

// The pixels of a w x h rectangle that lies inside the picture on both sides.
Copied rectangle(int x, int y, int sx, int sy, int w, int h) {
  Copied pairs;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      pairs.emplace_back(at(x + col, y + row), at(sx + col, sy + row));
  return pairs;
}

// The destination holds exactly the copied pixels, and every other byte is still background.
void expect_copied(const unsigned char* to, const unsigned char* from, const Copied& pairs,
                   unsigned char background) {
  std::vector<int> expected;
  for (const auto& [d, s] : pairs) {
    EXPECT_EQ(to[d], from[s]) << "destination offset " << d << ", source offset " << s;
    expected.push_back(d);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written(to, background), expected);
}

class Blit : public ::testing::Test {
 protected:
  Blit() { fill_pattern(kuva[0]); }
  testing::GameTest game_;
};

TEST_F(Blit, OnePixelRectangleCopiesOnePixelToTheScreen) {
  esiin(40, 50, 12, 34, 12, 35, 0, kScreen);
  expect_copied(pixel, kuva[0], {{at(40, 50), at(12, 34)}}, 0);
}

TEST_F(Blit, BallImageLandsWhereItIsDrawn) {
  esiin(100, 60, 0, 87, 4, 92, 0, kScreen);
  expect_copied(pixel, kuva[0], rectangle(100, 60, 0, 87, 5, 5), 0);
}

struct Empty {
  int xx, yy, xx2, yy2;
};

void PrintTo(const Empty& c, std::ostream* os) {
  *os << "columns " << c.xx << " to " << c.xx2 << " rows " << c.yy << " to " << c.yy2;
}

class EmptyCopy : public Blit, public ::testing::WithParamInterface<Empty> {};

TEST_P(EmptyCopy, CopiesNothing) {
  const Empty& c = GetParam();
  esiin(40, 50, c.xx, c.yy, c.xx2, c.yy2, 0, kScreen);
  esiin(40, 50, c.xx, c.yy, c.xx2, c.yy2, 0, 2);
  EXPECT_EQ(written(pixel, 0), std::vector<int>{});
  EXPECT_EQ(written(kuva[2], 0), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Rectangles, EmptyCopy,
                         ::testing::Values(Empty{12, 34, 20, 34},   // no rows
                                           Empty{12, 34, 11, 40},   // no columns
                                           Empty{12, 34, 5, 40},    // negative width
                                           Empty{12, 34, 20, 30}),  // negative height
                         testing::CaseName());

class Transparency : public Blit, public ::testing::WithParamInterface<int> {};

TEST_P(Transparency, SourcePixelsOf255LeaveTheDestinationAsItWas) {
  unsigned char* to = target(GetParam());
  fill_all(to, 9);
  // A 4 x 3 cell with 255 on its diagonal and in a whole column.
  for (int row = 0; row < 3; ++row) {
    kuva[0][at(row, 40 + row)] = kTransparent;
    kuva[0][at(3, 40 + row)] = kTransparent;
  }
  esiin(200, 100, 0, 40, 3, 43, 0, GetParam());
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const unsigned char source = kuva[0][at(col, 40 + row)];
      EXPECT_EQ(to[at(200 + col, 100 + row)], source == kTransparent ? 9 : source)
          << "column " << col << ", row " << row;
    }
  }
  EXPECT_EQ(written(to, 9).size(), 12u - 6u);
}

INSTANTIATE_TEST_SUITE_P(Targets, Transparency, ::testing::Values(2, kScreen),
                         [](const auto& c) { return "Target" + std::to_string(c.param); });

TEST_F(Blit, WholePictureCopiesEveryShownPixelAndNoneOfTheTail) {
  fill_pattern(kuva[3]);
  esiin(0, 0, 0, 0, 319, 200, 3, 1);
  esiin(0, 0, 0, 0, 319, 200, 3, kScreen);
  Copied all;
  for (int k = 0; k < 64000; ++k) all.emplace_back(k, k);
  expect_copied(kuva[1], kuva[3], all, 0);
  expect_copied(pixel, kuva[3], all, 0);
}

struct Wrap {
  const char* name;
  int x, y;
  std::vector<int> first_row;  // destination offsets of the first row, left to right
};
void PrintTo(const Wrap& c, std::ostream* os) { *os << c.name; }

class ColumnWrap : public Blit, public ::testing::WithParamInterface<Wrap> {};

TEST_P(ColumnWrap, ContinuesInTheNeighbouringRow) {
  const Wrap& c = GetParam();
  // Four columns and two rows of the sheet.
  esiin(c.x, c.y, 20, 60, 23, 62, 0, 2);
  Copied pairs;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col)
      pairs.emplace_back(c.first_row[static_cast<std::size_t>(col)] + 320 * row,
                         at(20 + col, 60 + row));
  expect_copied(kuva[2], kuva[0], pairs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnWrap,
    ::testing::Values(
        Wrap{"PastColumn319", 318, 10, {at(318, 10), at(319, 10), at(0, 11), at(1, 11)}},
        Wrap{"NegativeColumn", -2, 10, {at(318, 9), at(319, 9), at(0, 10), at(1, 10)}}),
    [](const auto& c) { return std::string(c.param.name); });

// Offsets of the rows of a 6-wide rectangle at (316, 203): the second row starts past 65,535
// and so comes round to the start of the buffer.
const std::vector<int> kNearEnd = {65276, 60, 380};

TEST_F(Blit, CopyNearTheEndOfABufferWrapsAtTheEndOfTheOffsetRange) {
  esiin(316, 203, 30, 70, 35, 73, 0, 2);
  Copied pairs;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 6; ++col)
      pairs.emplace_back(kNearEnd[static_cast<std::size_t>(row)] + col, at(30 + col, 70 + row));
  expect_copied(kuva[2], kuva[0], pairs, 0);
}

TEST_F(Blit, CopyFromNearTheEndOfABufferReadsTheWrappedOffsets) {
  fill_pattern(kuva[1]);
  esiin(100, 100, 316, 203, 321, 206, 1, 2);
  Copied pairs;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 6; ++col)
      pairs.emplace_back(at(100 + col, 100 + row), kNearEnd[static_cast<std::size_t>(row)] + col);
  expect_copied(kuva[2], kuva[1], pairs, 0);
}

TEST_F(Blit, CursorSizedCopyInTheScreensTailStaysThere) {
  // The cursor at the bottom-right corner reaches 5 columns and 4 rows past the picture.
  esiin(319, 199, 0, 0, 5, 5, 0, kScreen);
  Copied pairs;
  for (int row = 0; row < 5; ++row) {
    pairs.emplace_back(at(319, 199 + row), at(0, row));
    for (int col = 1; col < 6; ++col) pairs.emplace_back(at(col - 1, 200 + row), at(col, row));
  }
  expect_copied(pixel, kuva[0], pairs, 0);
  // Shown or not, a whole-picture copy onto the screen leaves the tail as it is.
  esiin(0, 0, 0, 0, 319, 200, 3, kScreen);
  EXPECT_EQ(pixel[at(4, 203)], kuva[0][at(5, 3)]);
  EXPECT_EQ(pixel[at(0, 200)], kuva[0][at(1, 0)]);
}

// ---- the copy against a pixel-by-pixel model ---------------------------------------------------

// The copy as its contract states it, one pixel at a time in reading order: what every way
// through esiin must give, word by word or not.
void model_copy(int x, int y, int xx, int yy, int xx2, int yy2, const unsigned char* from,
                unsigned char* to) {
  for (int row = 0; row < yy2 - yy; ++row) {
    for (int col = 0; col <= xx2 - xx; ++col) {
      const auto s = static_cast<std::uint16_t>((yy + row) * 320 + xx + col);
      const auto d = static_cast<std::uint16_t>((y + row) * 320 + x + col);
      if (from[s] != kTransparent) to[d] = from[s];
    }
  }
}

struct Rect {
  const char* name;
  int x, y, xx, yy, xx2, yy2, from, to;
};

void PrintTo(const Rect& c, std::ostream* os) { *os << c.name; }

class AgainstModel : public Blit, public ::testing::WithParamInterface<Rect> {};

// Source bytes with see-through ones scattered among them (never in a regular run, so that
// every place in a word meets both kinds), over a destination that differs everywhere.
TEST_P(AgainstModel, WritesExactlyWhatThePixelByPixelCopyWrites) {
  const Rect& c = GetParam();
  for (int b : {0, 1, 2, 3, kScreen}) {
    unsigned char* buffer = target(b);
    for (int k = 0; k < kBufferBytes; ++k)
      buffer[k] =
          (k * 7919 + b) % 5 == 0 ? kTransparent : static_cast<unsigned char>((k + b) % 250);
  }
  std::vector<unsigned char> from(target(c.from), target(c.from) + kBufferBytes);
  std::vector<unsigned char> expected(target(c.to), target(c.to) + kBufferBytes);
  // A copy within one buffer reads what it has already written, as the model does too.
  if (c.from == c.to) {
    model_copy(c.x, c.y, c.xx, c.yy, c.xx2, c.yy2, expected.data(), expected.data());
  } else {
    model_copy(c.x, c.y, c.xx, c.yy, c.xx2, c.yy2, from.data(), expected.data());
  }
  esiin(c.x, c.y, c.xx, c.yy, c.xx2, c.yy2, c.from, c.to);
  const unsigned char* to = target(c.to);
  int differing = 0;
  for (int k = 0; k < kBufferBytes; ++k) {
    if (to[k] != expected[static_cast<std::size_t>(k)] && ++differing <= 5)
      ADD_FAILURE() << "offset " << k << ": " << int{to[k]} << ", the model "
                    << int{expected[static_cast<std::size_t>(k)]};
  }
  EXPECT_EQ(differing, 0);
  if (c.from != c.to) {
    EXPECT_TRUE(std::equal(from.begin(), from.end(), target(c.from))) << "the source changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, AgainstModel,
    ::testing::Values(
        // Widths around the sizes of a word: a glyph is 7 wide, a ball 5 or 6, the clock 40.
        Rect{"Width1", 40, 50, 12, 34, 12, 43, 0, kScreen},
        Rect{"Width3", 40, 50, 12, 34, 14, 43, 0, kScreen},
        Rect{"Width4", 40, 50, 12, 34, 15, 43, 0, kScreen},
        Rect{"Width5", 41, 50, 13, 34, 17, 39, 0, kScreen},
        Rect{"Width6", 40, 51, 0, 87, 5, 92, 1, kScreen}, Rect{"Width7", 43, 50, 1, 5, 7, 14, 0, 2},
        Rect{"Width8", 40, 50, 12, 34, 19, 43, 0, 2}, Rect{"Width9", 40, 50, 12, 34, 20, 43, 0, 2},
        Rect{"Width15", 40, 50, 12, 34, 26, 43, 0, 2},
        Rect{"Width16", 40, 50, 12, 34, 27, 43, 0, 2},
        Rect{"Width17", 40, 50, 12, 34, 28, 43, 0, 2},
        Rect{"Width40", 280, 1, 280, 1, 319, 10, 1, 2},
        Rect{"WholePicture", 0, 0, 0, 0, 319, 200, 3, kScreen},
        Rect{"WiderThanARow", 5, 10, 0, 0, 333, 4, 3, 1},
        Rect{"NegativeColumn", -3, 10, 20, 60, 26, 70, 0, 2},
        Rect{"PastColumn319", 316, 10, 20, 60, 26, 70, 0, 2},
        // The last row ends at the very end of the offset range: its last word would not fit.
        Rect{"EndsAtTheEndOfTheRange", 249, 201, 20, 60, 26, 64, 0, 2},
        Rect{"SourceEndsAtTheEndOfTheRange", 10, 10, 249, 201, 255, 205, 1, 2},
        Rect{"WrapsAtTheEndOfTheRange", 316, 203, 30, 70, 35, 73, 0, 2},
        Rect{"SourceWrapsAtTheEndOfTheRange", 100, 100, 316, 203, 321, 206, 1, 2},
        // Within one buffer, overlapping in either direction, and onto itself.
        Rect{"OneBufferRightwards", 13, 20, 10, 20, 40, 30, 1, 1},
        Rect{"OneBufferLeftwards", 10, 20, 13, 20, 43, 30, 1, 1},
        Rect{"OneBufferDownwards", 10, 21, 10, 20, 40, 30, 2, 2},
        Rect{"OneBufferOntoItself", 10, 20, 10, 20, 40, 30, 1, 1}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- box -------------------------------------------------------------------------------------

class Box : public ::testing::Test {
 protected:
  testing::GameTest game_;
};

TEST_F(Box, EmptyRectanglesWriteNothing) {
  box(10, 20, 10, 30, 7, 1);
  box(10, 20, 30, 20, 7, 1);
  box(10, 20, 5, 30, 7, 1);
  box(10, 20, 30, 15, 7, kScreen);
  EXPECT_EQ(written(kuva[1], 0), std::vector<int>{});
  EXPECT_EQ(written(pixel, 0), std::vector<int>{});
}

TEST_F(Box, WholePictureFillsExactlyItsPixels) {
  box(0, 0, 320, 200, 7, 1);
  const std::vector<int> filled = written(kuva[1], 0);
  ASSERT_EQ(filled.size(), 64000u);
  EXPECT_EQ(filled.front(), 0);
  EXPECT_EQ(filled.back(), 63999);
  EXPECT_EQ(kuva[1][5000], 7);
}

TEST_F(Box, ExcludesTheLastColumnAndRow) {
  box(5, 6, 8, 8, 7, 2);
  EXPECT_EQ(written(kuva[2], 0),
            (std::vector<int>{at(5, 6), at(6, 6), at(7, 6), at(5, 7), at(6, 7), at(7, 7)}));
}

TEST_F(Box, WritesTheLowEightBitsOfItsColourAnd255LikeAnyOther) {
  fill_all(pixel, 3);
  box(0, 0, 1, 1, 0x107, kScreen);
  box(1, 0, 2, 1, kTransparent, kScreen);
  box(2, 0, 3, 1, -1, kScreen);
  EXPECT_EQ(pixel[0], 7);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 255);
  EXPECT_EQ(written(pixel, 3), (std::vector<int>{0, 1, 2}));
}

TEST_F(Box, ColumnPast319IsTheStartOfTheNextRow) {
  box(318, 10, 322, 12, 7, 1);
  EXPECT_EQ(written(kuva[1], 0),
            (std::vector<int>{at(318, 10), at(319, 10), at(0, 11), at(1, 11), at(318, 11),
                              at(319, 11), at(0, 12), at(1, 12)}));
}

class TailRows : public Box, public ::testing::WithParamInterface<int> {};

TEST_P(TailRows, KeepWhatIsWrittenAndWrapAtTheEndOfTheOffsetRange) {
  unsigned char* to = target(GetParam());
  // Rows 200 to 204: the tail ends in row 204 at column 255, and the rest of that row comes
  // round to the first 64 pixels of row 0.
  box(0, 200, 320, 205, 77, GetParam());
  const std::vector<int> filled = written(to, 0);
  ASSERT_EQ(filled.size(), 1536u + 64u);
  EXPECT_EQ(filled[63], 63);
  EXPECT_EQ(filled[64], 64000);
  EXPECT_EQ(filled.back(), 65535);

  // Filling the whole picture again leaves every pixel of the tail as it was.
  box(0, 0, 320, 200, 5, GetParam());
  EXPECT_EQ(written(to, 5).size(), 1536u);
  for (int k = 64000; k < 65536; ++k) ASSERT_EQ(to[k], 77) << "offset " << k;
}

INSTANTIATE_TEST_SUITE_P(Targets, TailRows, ::testing::Values(1, kScreen),
                         [](const auto& c) { return "Target" + std::to_string(c.param); });

}  // namespace
}  // namespace quellix
