// Nearest-neighbour scaling of the PC's frame into the picture area of the window, one changed
// span at a time. The maps are worked out once per window size, so a frame costs only the
// pixels it changes.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_diff.h"
#include "viewport.h"

namespace quellix::sdl {

class Scaler {
 public:
  // A source of src_width x src_height pixels shown in dest (a rectangle of the target).
  void configure(int src_width, int src_height, const common::Rect& dest);
  bool fits(int src_width, int src_height, const common::Rect& dest) const {
    return src_width == src_w_ && src_height == src_h_ && dest == dest_;
  }

  // Target columns and rows that show source column x / row y: [first(x), first(x + 1)).
  int first_column(int x) const { return dest_.x + col_first_[static_cast<std::size_t>(x)]; }
  int first_row(int y) const { return dest_.y + row_first_[static_cast<std::size_t>(y)]; }

  // Writes the scaled span of one source row into the target (pixels of 32 bits, pitch in
  // pixels) and returns the target rectangle it covered (empty when the span shows nowhere).
  common::Rect draw(const std::uint32_t* src_row, const RowSpan& span, std::uint32_t* target,
                    int target_pitch) const;

 private:
  int src_w_ = 0;
  int src_h_ = 0;
  common::Rect dest_;
  std::vector<int> col_source_;  // per target column of dest: the source column it shows
  std::vector<int> col_first_;   // per source column, and one past the last: first target column
  std::vector<int> row_first_;   // per source row, and one past the last: first target row
};

}  // namespace quellix::sdl
