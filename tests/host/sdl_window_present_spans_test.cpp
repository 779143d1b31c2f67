#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dos.h"
#include "machine.h"
#include "present_spans.h"
#include "scaler.h"

namespace quellix::sdl {
namespace {

using common::Rect;

// ---- changed spans of the screen bytes -------------------------------------------------------

struct SpanCase {
  const char* what;
  std::vector<int> changed;  // columns of row 1 that differ
  std::vector<RowSpan> expected;
};

TEST(ChangedSpans, SplitOnlyWhereEnoughUnchangedBytesLieBetween) {
  constexpr int kW = 80;
  const int g = kSpanGap;
  const std::vector<SpanCase> cases = {
      {"nothing changed", {}, {}},
      {"one byte", {7}, {{1, 7, 8}}},
      {"both ends of the row, far apart", {0, kW - 1}, {{1, 0, 1}, {1, kW - 1, kW}}},
      {"a gap one short of splitting", {10, 10 + g}, {{1, 10, 11 + g}}},
      {"a gap of exactly enough", {10, 11 + g}, {{1, 10, 11}, {1, 11 + g, 12 + g}}},
      {"three changes, the last far off", {3, 5, 60}, {{1, 3, 6}, {1, 60, 61}}},
  };
  for (const SpanCase& c : cases) {
    std::vector<std::uint8_t> shown(kW * 3, 4);
    std::vector<std::uint8_t> next = shown;
    for (int x : c.changed) next[static_cast<std::size_t>(kW + x)] = 5;
    EXPECT_EQ(changed_spans(shown.data(), next.data(), kW, 3), c.expected) << c.what;
  }
}

TEST(ChangedSpans, FindAChangeInEveryColumnOfRowsOfAnyWidth) {
  // Rows of every width up to past two words of eight bytes, a single byte changed in each
  // column in turn, on the last of three rows: the span is that byte, wherever it lies against
  // the words the comparison steps over.
  for (int width = 1; width <= 20; ++width) {
    for (int x = 0; x < width; ++x) {
      std::vector<std::uint8_t> shown(static_cast<std::size_t>(width * 3), 9);
      std::vector<std::uint8_t> next = shown;
      next[static_cast<std::size_t>(2 * width + x)] = 10;
      const std::vector<RowSpan> expected = {{2, x, x + 1}};
      EXPECT_EQ(changed_spans(shown.data(), next.data(), width, 3), expected)
          << "width " << width << ", column " << x;
    }
  }
}

TEST(ChangedSpans, AnswerTheSameIntoARowSpanListThatHeldAnotherFramesSpans) {
  constexpr int kW = 40;
  std::vector<std::uint8_t> shown(kW * 2, 0);
  std::vector<std::uint8_t> next = shown;
  next[kW + 30] = 1;
  std::vector<RowSpan> spans = {{0, 0, 5}, {1, 2, 3}};
  changed_spans(shown.data(), next.data(), kW, 2, spans);
  EXPECT_EQ(spans, (std::vector<RowSpan>{{1, 30, 31}}));
}

TEST(ChangedSpans, ComeTopToBottomAndLeftToRight) {
  constexpr int kW = 64;
  std::vector<std::uint8_t> shown(kW * 4, 0);
  std::vector<std::uint8_t> next = shown;
  next[3 * kW + 50] = 1;
  next[3 * kW + 2] = 1;
  next[0 * kW + 40] = 1;
  const std::vector<RowSpan> expected = {{0, 40, 41}, {3, 2, 3}, {3, 50, 51}};
  EXPECT_EQ(changed_spans(shown.data(), next.data(), kW, 4), expected);
}

// ---- the tracker against the machine's own rendering ------------------------------------------

void set_colour(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pc::outportb(0x3C8, static_cast<unsigned char>(index));
  pc::outportb(0x3C9, r);
  pc::outportb(0x3C9, g);
  pc::outportb(0x3C9, b);
}

// Every pixel that differs between before and after lies in one of the spans.
void expect_covered(const std::vector<std::uint32_t>& before,
                    const std::vector<std::uint32_t>& after, const std::vector<RowSpan>& spans,
                    int width) {
  std::vector<bool> in(after.size(), false);
  for (const RowSpan& s : spans)
    for (int x = s.x0; x < s.x1; ++x) in[static_cast<std::size_t>(s.row * width + x)] = true;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (before.size() == after.size() && before[i] == after[i]) continue;
    ASSERT_TRUE(in[i]) << "pixel " << i % width << "," << i / width << " changed outside";
  }
}

TEST(DisplayTracker, KeepsTheFrameEqualToTheMachinesRenderingThroughEveryKindOfChange) {
  pc::reset_machine();
  pc::textmode(pc::kModeGraphics);
  DisplayTracker tracker;
  pc::Frame frame;
  pc::Frame expected;
  std::mt19937 rng(11);
  std::vector<std::uint32_t> before;
  for (int step = 0; step < 120; ++step) {
    switch (step % 12) {
      case 3:  // a palette change recolours pixels no byte of which changed
        set_colour(static_cast<int>(pc::vga_ram[rng() % 64000]), rng() % 64, rng() % 64,
                   rng() % 64);
        break;
      case 7:  // a band of rows, as a message box brings
        std::fill_n(pc::vga_ram + 320 * (rng() % 190), 320 * 8, static_cast<unsigned char>(rng()));
        break;
      case 10:  // the text screen comes and goes, as at a fatal end
        pc::textmode(step % 24 == 10 ? pc::kModeText : pc::kModeGraphics);
        pc::write_stdout("a line of text\n");
        break;
      default:
        break;
    }
    // A handful of scattered bytes, as balls and stars change them.
    for (int n = 0; n < 6; ++n) pc::vga_ram[rng() % 64000] = static_cast<unsigned char>(rng());
    pc::render(expected);
    std::vector<RowSpan> spans;
    if (pc::video_mode() == pc::kModeGraphics) {
      // The idle host's question: it must say "nothing to send" exactly when nothing would be.
      const bool shown = tracker.shows(pc::graphics_screen(), pc::dac());
      spans = tracker.update_graphics(pc::graphics_screen(), pc::dac(), frame);
      EXPECT_EQ(shown, spans.empty()) << "step " << step;
      EXPECT_TRUE(tracker.shows(pc::graphics_screen(), pc::dac())) << "step " << step;
    } else {
      pc::render(frame);
      spans = tracker.update_rendered(frame);
    }
    ASSERT_EQ(frame.width, expected.width) << "step " << step;
    ASSERT_EQ(frame.rgb, expected.rgb) << "step " << step;
    expect_covered(before, frame.rgb, spans, frame.width);
    before = frame.rgb;
  }
}

TEST(DisplayTracker, ReportsOnlyWhatChangedWhenThePaletteStaysTheSame) {
  pc::reset_machine();
  pc::textmode(pc::kModeGraphics);
  DisplayTracker tracker;
  pc::Frame frame;
  EXPECT_EQ(tracker.update_graphics(pc::graphics_screen(), pc::dac(), frame).size(), 200u);
  EXPECT_TRUE(tracker.update_graphics(pc::graphics_screen(), pc::dac(), frame).empty());
  pc::vga_ram[5 * 320 + 9] = 3;
  EXPECT_FALSE(tracker.shows(pc::graphics_screen(), pc::dac()));
  EXPECT_EQ(tracker.update_graphics(pc::graphics_screen(), pc::dac(), frame),
            (std::vector<RowSpan>{{5, 9, 10}}));
  set_colour(200, 1, 2, 3);  // a colour no pixel shows still means converting everything
  EXPECT_FALSE(tracker.shows(pc::graphics_screen(), pc::dac()));
  EXPECT_EQ(tracker.update_graphics(pc::graphics_screen(), pc::dac(), frame).size(), 200u);
}

// ---- joining the rectangles sent to the window ------------------------------------------------

// The rectangles the window gets for the spans: through the scaler, as the window draws them.
std::vector<Rect> scaled(const std::vector<RowSpan>& spans, const Rect& dest) {
  Scaler scaler;
  scaler.configure(320, 200, dest);
  std::vector<std::uint32_t> src(320, 0);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(dest.w + dest.x) * (dest.h + dest.y));
  std::vector<Rect> rects;
  for (const RowSpan& s : spans)
    rects.push_back(scaler.draw(src.data(), s, target.data(), dest.x + dest.w));
  return rects;
}

bool inside(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

TEST(JoinRects, EveryPixelOfTheInputIsSentAndFarApartChangesStayApart) {
  std::mt19937 rng(5);
  const Rect dest{0, 0, 960, 720};
  for (int round = 0; round < 20; ++round) {
    // Some ball-sized blocks of changed bytes at random places.
    std::vector<std::uint8_t> shown(64000, 0);
    std::vector<std::uint8_t> next = shown;
    const int blocks = 1 + static_cast<int>(rng() % 31);
    for (int b = 0; b < blocks; ++b) {
      const int x = static_cast<int>(rng() % 312);
      const int y = static_cast<int>(rng() % 192);
      for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) next[static_cast<std::size_t>((y + dy) * 320 + x + dx)] = 1;
    }
    const auto rects = scaled(changed_spans(shown.data(), next.data(), 320, 200), dest);
    const auto joined = join_rects(rects);
    EXPECT_LE(joined.size(), rects.size());
    std::vector<bool> sent(static_cast<std::size_t>(dest.w * dest.h), false);
    long sent_area = 0;
    for (const Rect& j : joined) {
      sent_area += static_cast<long>(j.w) * j.h;
      for (int y = j.y; y < j.y + j.h; ++y)
        for (int x = j.x; x < j.x + j.w; ++x) sent[static_cast<std::size_t>(y * dest.w + x)] = true;
    }
    long drawn_area = 0;
    for (const Rect& r : rects) {
      drawn_area += static_cast<long>(r.w) * r.h;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          ASSERT_TRUE(sent[static_cast<std::size_t>(y * dest.w + x)])
              << "round " << round << ": " << x << "," << y << " drawn, not sent";
    }
    // Joining saves requests, not pixels; it may not cost many more of them either.
    EXPECT_LE(sent_area, 3 * drawn_area) << "round " << round;
  }
}

TEST(JoinRects, RowsJoinOnlyWhereTheirColumnsOverlap) {
  // Two 2-row blocks side by side (far apart) and a third below the left one, touching it.
  const std::vector<Rect> rects = {
      {0, 0, 10, 3}, {100, 0, 10, 3},  // band 0
      {2, 3, 10, 4}, {100, 3, 10, 4},  // band 1
      {50, 7, 5, 3},                   // band 2: under neither
  };
  const std::vector<Rect> expected = {{0, 0, 12, 7}, {100, 0, 10, 7}, {50, 7, 5, 3}};
  EXPECT_EQ(join_rects(rects), expected);
}

TEST(JoinRects, AGapOfARowKeepsRectanglesApart) {
  const std::vector<Rect> rects = {{0, 0, 10, 3}, {0, 6, 10, 3}};
  EXPECT_EQ(join_rects(rects), rects);
}

TEST(JoinRects, ARectangleOutOfOrderIsStillCoveredWhole) {
  // The window adds its pause sign after the rows it drew: it may lie above the last band.
  for (const std::vector<Rect>& rects :
       {std::vector<Rect>{{0, 0, 10, 3}, {0, 3, 10, 3}, {5, 1, 20, 20}},
        {{0, 10, 10, 5}, {5, 2, 10, 13}},
        {{0, 10, 10, 5}, {20, 10, 4, 5}, {2, 0, 20, 10}}}) {
    const auto joined = join_rects(rects);
    for (const Rect& r : rects)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          ASSERT_TRUE(std::any_of(joined.begin(), joined.end(),
                                  [&](const Rect& j) { return inside(j, x, y); }))
              << x << "," << y;
  }
}

}  // namespace
}  // namespace quellix::sdl
