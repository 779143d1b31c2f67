/*
 * Turns the source size and target rectangle into lookup tables, then uses them to enlarge or
 * shrink single spans. configure has to run before draw, which indexes the tables without
 * checking.
 */
#include "scaler.h"

#include <cstring>

namespace quellix::sdl {

using common::Rect;

namespace {

// First of `to` target cells that shows source cell i of `from`: target cell t shows source cell
// t * from / to, so this is the smallest t with t * from >= i * to.
int first_cell(int i, int from, int to) {
  // Division rounding up: with 320 cells shown in 800, cell 1 starts at (800 + 319) / 320 = 3, as
  // target cell 2 still shows cell 0. The 64-bit product cannot overflow.
  return static_cast<int>((static_cast<std::int64_t>(i) * to + from - 1) / from);
}

}  // namespace

void Scaler::configure(int src_width, int src_height, const Rect& dest) {
  src_w_ = src_width;
  src_h_ = src_height;
  dest_ = dest;
  col_source_.resize(static_cast<std::size_t>(dest.w));
  for (int t = 0; t < dest.w; ++t)
    col_source_[static_cast<std::size_t>(t)] =
        static_cast<int>(static_cast<std::int64_t>(t) * src_width / dest.w);
  // The extra entry comes out as dest.w, which ends the last column's range.
  col_first_.resize(static_cast<std::size_t>(src_width) + 1);
  for (int x = 0; x <= src_width; ++x)
    col_first_[static_cast<std::size_t>(x)] = first_cell(x, src_width, dest.w);
  row_first_.resize(static_cast<std::size_t>(src_height) + 1);
  for (int y = 0; y <= src_height; ++y)
    row_first_[static_cast<std::size_t>(y)] = first_cell(y, src_height, dest.h);
}

Rect Scaler::draw(const std::uint32_t* src_row, const RowSpan& span, std::uint32_t* target,
                  int target_pitch) const {
  const int left = first_column(span.x0);
  const int right = first_column(span.x1);
  const int top = first_row(span.row);
  const int bottom = first_row(span.row + 1);
  // When shrinking, some source cells get no target cell: with 200 rows in 100, rows 1 and 2 both
  // start at 1, so row 1 is empty.
  if (left >= right || top >= bottom) return {};
  std::uint32_t* first = target + static_cast<std::ptrdiff_t>(top) * target_pitch;
  for (int t = left; t < right; ++t)
    first[t] = src_row[col_source_[static_cast<std::size_t>(t - dest_.x)]];
  // The rows below show the same source row, so the finished first one is copied.
  const auto bytes = static_cast<std::size_t>(right - left) * sizeof *target;
  for (int row = top + 1; row < bottom; ++row)
    std::memcpy(target + static_cast<std::ptrdiff_t>(row) * target_pitch + left, first + left,
                bytes);
  return {left, top, right - left, bottom - top};
}

}  // namespace quellix::sdl
