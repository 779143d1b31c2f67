// Presenting only what changed, worked out on the PC's own screen bytes.
//
// A frame of this game changes a few hundred of the 64,000 screen bytes. Comparing those bytes
// (and the palette) with the ones last presented is a quarter of the work of comparing the
// converted RGB picture, and only the changed spans need converting at all. Within a row the
// changes are split where a run of unchanged bytes lies between them, so two balls far apart
// on one row go out as two small rectangles rather than one wide one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame_diff.h"
#include "machine.h"
#include "viewport.h"

namespace quellix::sdl {

// Unchanged bytes between two changes of one row that split them into two spans. Fewer would
// send more, smaller rectangles, each of which costs a request of its own.
inline constexpr int kSpanGap = 16;

// The changed spans of next against shown (width x height bytes each), top to bottom and left to
// right; a span ends at its last changed byte and the next begins at its first, when at least
// gap unchanged bytes lie between them.
std::vector<RowSpan> changed_spans(const std::uint8_t* shown, const std::uint8_t* next, int width,
                                   int height, int gap = kSpanGap);
// The same into spans (emptied first), which keeps its room from one present to the next.
void changed_spans(const std::uint8_t* shown, const std::uint8_t* next, int width, int height,
                   std::vector<RowSpan>& spans, int gap = kSpanGap);

// Joins rectangles that come top to bottom (each row's left to right, rows in one band of
// equal height, as the scaler returns them) into fewer: a rectangle joins one that ends where it
// begins, or one it has already grown to the same rows, when their columns overlap. Every pixel
// of the input is in the output; the output may cover some pixels more than once.
std::vector<common::Rect> join_rects(const std::vector<common::Rect>& rects);

// Keeps a frame of the machine's display up to date and says which parts of it changed.
class DisplayTracker {
 public:
  // The graphics screen: 320 x 200 bytes and the 768-byte six-bit palette. Converts only the
  // changed spans into frame; a new palette, or a frame last filled otherwise, is converted and
  // reported whole.
  // The spans stay valid until the next update.
  const std::vector<RowSpan>& update_graphics(const std::uint8_t* screen, const std::uint8_t* dac,
                                              pc::Frame& frame);
  // Any other mode: frame has just been rendered in full; returns the rows that differ from
  // the last frame reported.
  std::vector<RowSpan> update_rendered(const pc::Frame& frame);
  // Whether the last update_graphics left frame showing exactly this screen and palette: a
  // present now would send nothing. Compares only; converts nothing.
  bool shows(const std::uint8_t* screen, const std::uint8_t* dac) const;

 private:
  bool graphics_ = false;  // shown_ and dac_ hold what frame shows
  std::vector<std::uint8_t> shown_;
  std::array<std::uint8_t, 768> dac_{};
  std::array<std::uint32_t, 256> lut_{};
  std::vector<std::uint32_t> rendered_;  // the last frame of another mode
  std::vector<RowSpan> spans_;           // what the last update_graphics found
};

}  // namespace quellix::sdl
