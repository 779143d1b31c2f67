// A stretch of a replay as an animation: the pictures the machine showed, each for as long as it
// showed it, written as they come.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "indexed_picture.h"

namespace quellix::headless {

// Turns the moments at which the screen changed into frames for one writer. Its ticks are
// coarser than the machine's clock, so each frame starts at the tick nearest its true start
// (counted from the stretch's start, never from the frame before): the rounding never adds up,
// and the whole lasts what the stretch lasts to the nearest tick. A picture that would be shown
// for no tick is left out; one that stays longer than a frame can last goes on in frames that
// change nothing.
class FrameTimeline {
 public:
  FrameTimeline(png::AnimationWriter& writer, std::uint64_t from_us);
  // picture is on the screen from machine time since_us (no earlier than the start, no earlier
  // than the last picture's) on. False when the writer failed.
  bool show(const png::IndexedPicture& picture, std::uint64_t since_us);
  // The stretch ends at at_us: what is held is written. False when the writer failed.
  bool end(std::uint64_t at_us);

 private:
  std::uint64_t tick_of(std::uint64_t us) const;
  bool settle(std::uint64_t at_tick);
  bool write_held();

  png::AnimationWriter& writer_;
  std::uint64_t from_us_;
  // The picture on the screen now, and the tick it came at.
  std::optional<png::IndexedPicture> pending_;
  std::uint64_t pending_tick_ = 0;
  // The picture before it, whose length is known, kept back in case the next one is the same.
  std::optional<png::IndexedPicture> held_;
  std::uint64_t held_ticks_ = 0;
  // The last picture written: the next frame is written as its difference from this.
  std::optional<png::IndexedPicture> written_;
};

// The part of now that differs from before: everything when there is no before or the palettes
// differ (a new palette colours the whole screen anew), nothing (width 0) when they are the same.
png::Area changed_area(const png::IndexedPicture* before, const png::IndexedPicture& now);

// What the machine shows now, as a picture of width x height: the graphics screen with the DAC's
// colours, or the text screen in its colours, scaled to fit when the screen is of another size.
class ScreenCapture {
 public:
  void take(png::IndexedPicture& out, int width, int height);
  // The size of what the machine shows now.
  static void screen_size(int& width, int& height);

 private:
  std::vector<std::uint32_t> text_colours_;  // the text screen's colours, in the order they came
};

struct AnimationOptions {
  std::string gif;   // empty: none
  std::string apng;  // empty: none
  std::uint64_t from_us = 0;
  std::optional<std::uint64_t> to_us;  // nullopt: to the end of the recording
  int scale = 1;
};

// The animations of one replay. The player calls at_call at the start of each call into the PC;
// after the run, finish writes the last frame and gives the files their names.
class AnimationExport {
 public:
  explicit AnimationExport(const AnimationOptions& options);
  ~AnimationExport();
  AnimationExport(const AnimationExport&) = delete;
  AnimationExport& operator=(const AnimationExport&) = delete;

  // The call returns at clock_after; what the screen holds now is what the program had drawn
  // by then. False, with error(), when a file could not be written.
  bool at_call(std::uint64_t clock_after);
  // The run ended at end_us, its screen as it left it. False, with error().
  bool finish(std::uint64_t end_us);
  const std::string& error() const { return error_; }

 private:
  bool show(std::uint64_t since_us);
  bool fail(const std::string& file, const std::string& why);

  AnimationOptions options_;
  struct Out;
  std::vector<Out> outs_;
  ScreenCapture capture_;
  png::IndexedPicture picture_;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t last_clock_ = 0;  // where the call before ended
  bool done_ = false;
  std::string error_;
};

// Seconds as --from and --to take them: whole, or with up to three decimals, in microseconds.
std::optional<std::uint64_t> parse_seconds(std::string_view text);

}  // namespace quellix::headless
