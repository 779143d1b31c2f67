/*
 * Reports for each differing row one span covering all its differences, and copies just that span
 * into shown, so the next call compares against the frame last reported.
 */
#include "frame_diff.h"

#include <algorithm>
#include <cstring>

namespace quellix::sdl {

std::vector<RowSpan> update_changed_rows(std::vector<std::uint32_t>& shown,
                                         const std::vector<std::uint32_t>& next, int width,
                                         int height) {
  std::vector<RowSpan> spans;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Tested before pixels is used, since a negative size wraps to a huge size_t above; shown stays
  // untouched.
  if (width <= 0 || height <= 0 || next.size() < pixels) return spans;
  if (shown.size() != pixels) {
    shown.assign(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(pixels));
    for (int row = 0; row < height; ++row) spans.push_back({row, 0, width});
    return spans;
  }
  const auto w = static_cast<std::size_t>(width);
  for (int row = 0; row < height; ++row) {
    std::uint32_t* old_row = shown.data() + static_cast<std::size_t>(row) * w;
    const std::uint32_t* new_row = next.data() + static_cast<std::size_t>(row) * w;
    // Most rows of most frames are untouched; memcmp settles those fastest.
    if (std::memcmp(old_row, new_row, w * sizeof *new_row) == 0) continue;
    // memcmp found a difference, so both scans stop inside the row without a bounds test: 1 2 3 4
    // against 1 9 3 8 gives x0 = 1, x1 = 4.
    int x0 = 0;
    while (old_row[x0] == new_row[x0]) ++x0;
    int x1 = width;
    while (old_row[x1 - 1] == new_row[x1 - 1]) --x1;
    std::copy(new_row + x0, new_row + x1, old_row + x0);
    spans.push_back({row, x0, x1});
  }
  return spans;
}

}  // namespace quellix::sdl
