/*
 * Turns a replay's screens into GIF and APNG files. At each call into the PC, AnimationExport has
 * ScreenCapture copy the screen and hands the picture to one FrameTimeline per file, which joins
 * equal pictures, rounds times to ticks and passes frames to its writer. In the timeline a picture
 * goes from pending (length unknown) to held (length known) to written (the base for the next
 * difference). finish comes after the last at_call; the first error is kept and stops the export.
 */
#include "animation.h"

#include <algorithm>
#include <cstring>

#include "apng_writer.h"
#include "colour.h"
#include "dos.h"
#include "gif_writer.h"
#include "machine.h"
#include "recorded_runs.h"

namespace quellix::headless {

namespace {

std::string seconds_text(std::uint64_t us) {
  std::string text = std::to_string(us / 1000000);
  if (const auto ms = (us % 1000000) / 1000; ms != 0) {
    // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", then "05". ms is not 0
    // here, so the trimming below stops at a digit.
    std::string fraction = std::to_string(1000 + ms).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

}  // namespace

// ---- the frames ---------------------------------------------------------------------------

FrameTimeline::FrameTimeline(png::AnimationWriter& writer, std::uint64_t from_us)
    : writer_(writer), from_us_(from_us) {}

std::uint64_t FrameTimeline::tick_of(std::uint64_t us) const {
  const std::uint64_t unit = writer_.tick_us();
  // Half a unit is added to round to the nearest tick: with a unit of 10000, 14999 us gives 1 and
  // 15000 gives 2. Times before the start count as the start, which keeps the unsigned subtraction
  // from wrapping.
  return (std::max(us, from_us_) - from_us_ + unit / 2) / unit;
}

bool FrameTimeline::show(const png::IndexedPicture& picture, std::uint64_t since_us) {
  // The picture keeps the tick it first came at, so its length goes on growing.
  if (pending_ && *pending_ == picture) return true;
  const std::uint64_t tick = tick_of(since_us);
  if (pending_ && !settle(tick)) return false;
  pending_ = picture;
  pending_tick_ = tick;
  return true;
}

// The pending picture is replaced at at_tick: it is held with its length, or left out if it
// would not be seen at all.
bool FrameTimeline::settle(std::uint64_t at_tick) {
  // Unsigned, so at_tick must not be before pending_tick_; show relies on its times never going
  // back.
  const std::uint64_t ticks = at_tick - pending_tick_;
  if (ticks > 0) {
    // The same picture can come back after one between them was dropped for lasting no tick: the
    // two stretches become one frame.
    if (held_ && *held_ == *pending_) {
      held_ticks_ += ticks;
    } else {
      if (held_ && !write_held()) return false;
      // Moving from the optional leaves it engaged, so it is reset below in either case.
      held_ = std::move(pending_);
      held_ticks_ = ticks;
    }
  }
  pending_.reset();
  return true;
}

bool FrameTimeline::write_held() {
  std::uint64_t left = held_ticks_;
  png::Area area = changed_area(written_ ? &*written_ : nullptr, *held_);
  while (left > 0) {
    const auto ticks =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(left, writer_.max_ticks()));
    // Only the first piece carries the change; the rest have an empty area and just add time. With
    // a max_ticks of 100, 250 ticks go out as 100, 100 and 50.
    if (!writer_.add({&*held_, area, ticks})) return false;
    left -= ticks;
    area = {};
  }
  written_ = std::move(held_);
  held_.reset();
  return true;
}

bool FrameTimeline::end(std::uint64_t at_us) {
  if (pending_) {
    // A stretch shorter than half a tick still shows what was on the screen.
    const std::uint64_t tick =
        std::max(tick_of(at_us), held_ || written_ ? pending_tick_ : pending_tick_ + 1);
    if (!settle(tick)) return false;
  }
  // settle only moves the last picture to held_, so it still has to be written here.
  return !held_ || write_held();
}

png::Area changed_area(const png::IndexedPicture* before, const png::IndexedPicture& now) {
  const png::Area whole{0, 0, now.width, now.height};
  if (!before || before->width != now.width || before->height != now.height ||
      before->palette != now.palette)
    return whole;
  // The bounds start inside out, so the first row that differs sets them all, and bottom stays -1
  // when none does.
  int top = now.height;
  int bottom = -1;
  int left = now.width;
  int right = -1;
  const auto w = static_cast<std::size_t>(now.width);
  for (int y = 0; y < now.height; ++y) {
    const std::uint8_t* a = &before->pixels[static_cast<std::size_t>(y) * w];
    const std::uint8_t* b = &now.pixels[static_cast<std::size_t>(y) * w];
    if (std::memcmp(a, b, w) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    // memcmp found a difference in this row, so both scans stop inside it without a bounds check.
    int x0 = 0;
    while (a[x0] == b[x0]) ++x0;
    int x1 = now.width - 1;
    while (a[x1] == b[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// ---- the screen ---------------------------------------------------------------------------

void ScreenCapture::screen_size(int& width, int& height) {
  if (pc::video_mode() == pc::kModeGraphics) {
    width = 320;
    height = 200;
  } else {
    // take reads the rendered text frame with these sizes, so they must match what pc::render
    // fills.
    width = pc::kTextColumns * 8;
    height = pc::kTextRows * 8;
  }
}

void ScreenCapture::take(png::IndexedPicture& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  int source_w = 0;
  int source_h = 0;
  screen_size(source_w, source_h);
  const std::uint8_t* source = nullptr;
  std::vector<std::uint8_t> text_pixels;
  if (pc::video_mode() == pc::kModeGraphics) {
    const std::uint8_t* dac = pc::dac();
    for (std::size_t i = 0; i < 256; ++i) out.palette[i] = pc::dac_rgb(&dac[i * 3]);
    source = pc::graphics_screen();
  } else {
    // The text screen has sixteen colours; each keeps the index it first came with, so that
    // two text screens share a palette.
    pc::Frame frame;
    pc::render(frame);
    text_pixels.resize(frame.rgb.size());
    for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
      const std::uint32_t c = frame.rgb[i];
      auto at = std::find(text_colours_.begin(), text_colours_.end(), c);
      // The list only grows, so the palette changes only when a new colour turns up, and
      // changed_area then asks for the whole picture. Once 256 are known, a further colour is
      // drawn with index 0.
      if (at == text_colours_.end() && text_colours_.size() < 256)
        at = text_colours_.insert(text_colours_.end(), c);
      text_pixels[i] =
          static_cast<std::uint8_t>(at == text_colours_.end() ? 0 : at - text_colours_.begin());
    }
    out.palette.fill(0);
    std::copy(text_colours_.begin(), text_colours_.end(), out.palette.begin());
    source = text_pixels.data();
  }
  // Other sizes take one source pixel for each target pixel: a 640-wide text screen fitted to 320
  // reads column 20 for x = 10.
  if (source_w == width && source_h == height) {
    std::memcpy(out.pixels.data(), source, out.pixels.size());
    return;
  }
  // A screen of the other mode than the stretch began in, fitted to its size.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.pixels[static_cast<std::size_t>(y * width + x)] = source[static_cast<std::size_t>(
          (y * source_h / height) * source_w + x * source_w / width)];
}

// ---- a replay's animations ----------------------------------------------------------------

struct AnimationExport::Out {
  std::string file;
  // The timeline keeps a reference to the writer. The pointer keeps the writer in place when outs_
  // grows, and the order of the members destroys the timeline first.
  std::unique_ptr<png::AnimationWriter> writer;
  std::unique_ptr<FrameTimeline> timeline;
};

AnimationExport::AnimationExport(const AnimationOptions& options) : options_(options) {}

// Defined here because destroying outs_ needs the complete Out.
AnimationExport::~AnimationExport() = default;

bool AnimationExport::fail(const std::string& file, const std::string& why) {
  // A later failure does not replace the first message. The result is false so that callers can
  // return it directly.
  if (error_.empty()) error_ = "cannot write " + file + ": " + why;
  return false;
}

bool AnimationExport::show(std::uint64_t since_us) {
  // The files are opened at the first picture shown, not in the constructor, because the screen
  // mode at that moment decides their size.
  if (outs_.empty()) {
    // The animation is the size of the screen it starts on.
    ScreenCapture::screen_size(width_, height_);
    const int s = options_.scale;
    if (!options_.gif.empty())
      outs_.push_back(
          {options_.gif, std::make_unique<png::GifWriter>(options_.gif, width_, height_, s), {}});
    if (!options_.apng.empty())
      outs_.push_back({options_.apng,
                       std::make_unique<png::ApngWriter>(options_.apng, width_, height_, s),
                       {}});
    for (auto& out : outs_) {
      if (!out.writer->error().empty()) return fail(out.file, out.writer->error());
      out.timeline = std::make_unique<FrameTimeline>(*out.writer, options_.from_us);
    }
  }
  capture_.take(picture_, width_, height_);
  for (auto& out : outs_)
    if (!out.timeline->show(picture_, std::max(since_us, options_.from_us)))
      return fail(out.file, out.writer->error());
  return true;
}

bool AnimationExport::at_call(std::uint64_t clock_after) {
  if (done_ || !error_.empty()) return error_.empty();
  // The test is on last_clock_, not clock_after: what is on the screen now appeared from
  // last_clock_ on, and still belongs to the stretch if that is before its end.
  if (options_.to_us && last_clock_ >= *options_.to_us) {
    // The stretch is over: its frames are written, and the files named once the run is known to
    // have gone well.
    done_ = true;
    for (auto& out : outs_)
      if (!out.timeline->end(*options_.to_us)) return fail(out.file, out.writer->error());
    return true;
  }
  // The screen was drawn since the call before returned, so the picture is dated from there, not
  // from this call's end.
  const std::uint64_t since = last_clock_;
  last_clock_ = clock_after;
  // With a start at 5 s and calls ending at 4.9 and 5.2 s, the first is skipped and the second is
  // captured, its start raised from 4.9 to 5 s.
  if (clock_after < options_.from_us) return true;
  return show(since);
}

bool AnimationExport::finish(std::uint64_t end_us) {
  if (!error_.empty()) return false;
  if (!done_) {
    const std::uint64_t to = options_.to_us.value_or(end_us);
    // Without to_us, to equals end_us, so only the start can be out of range.
    if (end_us < to || options_.from_us >= end_us) {
      error_ = std::string(options_.from_us >= end_us ? "--from " : "--to ") +
               seconds_text(options_.from_us >= end_us ? options_.from_us : to) +
               ": the recording ends at " + seconds_text(end_us);
      return false;
    }
    // What the program drew after its last call stays until the end.
    if (last_clock_ < to && !show(last_clock_)) return false;
    done_ = true;
    for (auto& out : outs_)
      if (!out.timeline->end(to)) return fail(out.file, out.writer->error());
  }
  // The writers finish only after every timeline has written its last frame.
  for (auto& out : outs_)
    if (!out.writer->finish()) return fail(out.file, out.writer->error());
  return true;
}

std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  const auto ms = parse_shot_time(text);
  if (!ms) return std::nullopt;
  // parse_shot_time gives milliseconds: "1.5" is 1500, so 1500000 us.
  return *ms * 1000;
}

}  // namespace quellix::headless
