#include "present_spans.h"

#include <algorithm>
#include <cstring>

#include "colour.h"

namespace quellix::sdl {

using common::Rect;

namespace {

constexpr int kW = 320;
constexpr int kH = 200;

void whole_rows(int height, int width, std::vector<RowSpan>& spans) {
  spans.clear();
  for (int row = 0; row < height; ++row) spans.push_back({row, 0, width});
}

// The first column from x on where a and b differ, or width: eight bytes at a time while they
// agree, since a changed row is still mostly unchanged.
int next_difference(const std::uint8_t* a, const std::uint8_t* b, int x, int width) {
  for (; x + 8 <= width; x += 8) {
    std::uint64_t wa = 0;
    std::uint64_t wb = 0;
    std::memcpy(&wa, a + x, 8);
    std::memcpy(&wb, b + x, 8);
    if (wa != wb) break;
  }
  while (x < width && a[x] == b[x]) ++x;
  return x;
}

}  // namespace

std::vector<RowSpan> changed_spans(const std::uint8_t* shown, const std::uint8_t* next, int width,
                                   int height, int gap) {
  std::vector<RowSpan> spans;
  changed_spans(shown, next, width, height, spans, gap);
  return spans;
}

void changed_spans(const std::uint8_t* shown, const std::uint8_t* next, int width, int height,
                   std::vector<RowSpan>& spans, int gap) {
  spans.clear();
  const auto w = static_cast<std::size_t>(width);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* a = shown + static_cast<std::size_t>(row) * w;
    const std::uint8_t* b = next + static_cast<std::size_t>(row) * w;
    // Most rows of most frames are untouched; memcmp settles those fastest.
    if (std::memcmp(a, b, w) == 0) continue;
    int x = 0;
    while (x < width) {
      x = next_difference(a, b, x, width);
      if (x == width) break;
      const int x0 = x;
      int last = x;  // last changed byte of this span
      for (++x; x < width && x - last <= gap; ++x)
        if (a[x] != b[x]) last = x;
      spans.push_back({row, x0, last + 1});
      x = last + 1;
    }
  }
}

std::vector<Rect> join_rects(const std::vector<Rect>& rects) {
  std::vector<Rect> out;
  // Rectangles that may still grow: they end at the top of the current band, or were grown to
  // its bottom by an earlier rectangle of the band. Older ones cannot be reached again.
  std::size_t open_from = 0;
  int band_top = -1;
  for (const Rect& r : rects) {
    if (r.w <= 0 || r.h <= 0) continue;
    if (r.y != band_top) {
      // A new band: only rectangles reaching down to it stay open.
      std::size_t keep = open_from;
      for (std::size_t i = open_from; i < out.size(); ++i)
        if (out[i].y + out[i].h == r.y) std::swap(out[keep++], out[i]);
      // Those that ended higher are done; move the open ones to the end.
      std::rotate(out.begin() + static_cast<std::ptrdiff_t>(open_from),
                  out.begin() + static_cast<std::ptrdiff_t>(keep), out.end());
      open_from = out.size() - (keep - open_from);
      band_top = r.y;
    }
    Rect* joined = nullptr;
    for (std::size_t i = open_from; i < out.size(); ++i) {
      Rect& o = out[i];
      const bool reaches = o.y + o.h == r.y || o.y + o.h == r.y + r.h;
      if (reaches && o.x < r.x + r.w && r.x < o.x + o.w) {
        joined = &o;
        break;
      }
    }
    if (!joined) {
      out.push_back(r);
      continue;
    }
    const int left = std::min(joined->x, r.x);
    const int right = std::max(joined->x + joined->w, r.x + r.w);
    const int top = std::min(joined->y, r.y);
    const int bottom = std::max(joined->y + joined->h, r.y + r.h);
    *joined = {left, top, right - left, bottom - top};
  }
  return out;
}

const std::vector<RowSpan>& DisplayTracker::update_graphics(const std::uint8_t* screen,
                                                            const std::uint8_t* dac,
                                                            pc::Frame& frame) {
  const bool same_palette = graphics_ && std::memcmp(dac_.data(), dac, dac_.size()) == 0;
  const bool same_frame = frame.width == kW && frame.height == kH &&
                          frame.rgb.size() == static_cast<std::size_t>(kW * kH);
  if (same_palette && same_frame) {
    changed_spans(shown_.data(), screen, kW, kH, spans_);
    for (const RowSpan& s : spans_) {
      const std::size_t at = static_cast<std::size_t>(s.row) * kW;
      for (int x = s.x0; x < s.x1; ++x) {
        const std::uint8_t v = screen[at + static_cast<std::size_t>(x)];
        shown_[at + static_cast<std::size_t>(x)] = v;
        frame.rgb[at + static_cast<std::size_t>(x)] = lut_[v];
      }
    }
    return spans_;
  }
  // A new palette changes any pixel anywhere: the whole picture, converted afresh.
  std::copy_n(dac, dac_.size(), dac_.begin());
  for (std::size_t i = 0; i < lut_.size(); ++i) lut_[i] = pc::dac_rgb(&dac_[i * 3]);
  shown_.assign(screen, screen + kW * kH);
  frame.width = kW;
  frame.height = kH;
  frame.rgb.resize(static_cast<std::size_t>(kW * kH));
  for (std::size_t i = 0; i < shown_.size(); ++i) frame.rgb[i] = lut_[shown_[i]];
  graphics_ = true;
  rendered_.clear();
  whole_rows(kH, kW, spans_);
  return spans_;
}

bool DisplayTracker::shows(const std::uint8_t* screen, const std::uint8_t* dac) const {
  return graphics_ && std::memcmp(dac_.data(), dac, dac_.size()) == 0 &&
         std::memcmp(shown_.data(), screen, shown_.size()) == 0;
}

std::vector<RowSpan> DisplayTracker::update_rendered(const pc::Frame& frame) {
  graphics_ = false;
  return update_changed_rows(rendered_, frame.rgb, frame.width, frame.height);
}

}  // namespace quellix::sdl
