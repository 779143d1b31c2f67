// What changed between the picture on the window and the PC's new frame.
#pragma once

#include <cstdint>
#include <vector>

namespace quellix::sdl {

// One changed row of the frame: columns x0 (first that differs) to x1 - 1 (last that differs).
struct RowSpan {
  int row = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// Compares next (width x height pixels) with shown, brings shown up to date and returns the
// changed rows, top to bottom. A shown frame of another size (nothing shown yet, or the video
// mode changed) counts as different everywhere.
std::vector<RowSpan> update_changed_rows(std::vector<std::uint32_t>& shown,
                                         const std::vector<std::uint32_t>& next, int width,
                                         int height);

}  // namespace quellix::sdl
