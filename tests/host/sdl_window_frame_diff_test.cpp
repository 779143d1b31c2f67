/*
 * Checks update_changed_rows, which compares a new frame with the pixels last shown, reports one
 * column range for each row that differs and leaves the shown buffer equal to the new frame. That
 * buffer is the only state carried from call to call, so the later tests call twice or more on the
 * same vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame_diff.h"

namespace quellix::sdl {
namespace {

constexpr int kW = 6;
constexpr int kH = 4;

std::vector<std::uint32_t> frame(std::uint32_t fill = 0) {
  return std::vector<std::uint32_t>(kW * kH, fill);
}

TEST(ChangedRows, NothingShownYetMeansEveryRowInFull) {
  std::vector<std::uint32_t> shown;
  const auto next = frame(7);
  const auto spans = update_changed_rows(shown, next, kW, kH);
  const std::vector<RowSpan> expected = {{0, 0, kW}, {1, 0, kW}, {2, 0, kW}, {3, 0, kW}};
  EXPECT_EQ(spans, expected);
  EXPECT_EQ(shown, next);
}

TEST(ChangedRows, AFrameOfAnotherSizeIsRedrawnInFull) {
  // Both buffers hold only zeros, so values alone would show no change; it is the length, 12
  // pixels against 24, that must force all four rows out.
  std::vector<std::uint32_t> shown(kW * 2, 0);  // what the other video mode left
  const auto next = frame(0);
  EXPECT_EQ(update_changed_rows(shown, next, kW, kH).size(), static_cast<std::size_t>(kH));
  EXPECT_EQ(shown, next);
}

TEST(ChangedRows, ReportsOnlyChangedRowsFromFirstToLastDifference) {
  std::vector<std::uint32_t> shown = frame(0);
  auto next = frame(0);
  next[1 * kW + 2] = 0xFF0000;
  next[1 * kW + 4] = 0x00FF00;  // row 1: columns 2 and 4, so 2..4
  next[3 * kW + 0] = 0x0000FF;
  next[3 * kW + 5] = 0x0000FF;  // row 3: both ends
  const auto spans = update_changed_rows(shown, next, kW, kH);
  // The last number is one past the last changed column, so columns 2 to 4 give {1, 2, 5}, with
  // the unchanged column 3 included.
  const std::vector<RowSpan> expected = {{1, 2, 5}, {3, 0, kW}};
  EXPECT_EQ(spans, expected);
  EXPECT_EQ(shown, next);
}

TEST(ChangedRows, AnUnchangedFrameNeedsNothing) {
  std::vector<std::uint32_t> shown;
  auto next = frame(0);
  next[5] = 3;
  // This first call fills the empty buffer; its spans do not matter here.
  update_changed_rows(shown, next, kW, kH);
  EXPECT_TRUE(update_changed_rows(shown, next, kW, kH).empty());
}

TEST(ChangedRows, ComparesWithWhatWasShownLast) {
  std::vector<std::uint32_t> shown;
  auto next = frame(0);
  update_changed_rows(shown, next, kW, kH);
  next[2 * kW + 3] = 9;
  EXPECT_EQ(update_changed_rows(shown, next, kW, kH), (std::vector<RowSpan>{{2, 3, 4}}));
  next[2 * kW + 3] = 0;  // back to what the first present showed
  EXPECT_EQ(update_changed_rows(shown, next, kW, kH), (std::vector<RowSpan>{{2, 3, 4}}));
}

}  // namespace
}  // namespace quellix::sdl
