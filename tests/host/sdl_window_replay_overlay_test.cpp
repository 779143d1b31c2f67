// What the window draws over a replay: the bar, the marks of clicks, the end's sign and the
// notice each stay inside the picture and inside the rect they report, and show what they say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mouse_buttons.h"
#include "replay_overlay.h"

namespace quellix::sdl {
namespace {

using common::MouseButtons;
using common::picture_rect;
using common::Rect;

constexpr std::uint32_t kPicture = 0x123456;

// A window-sized buffer to draw on, together with the place of the picture in it. It starts out
// all kPicture, and the checks take any other value for something drawn.
struct Canvas {
  Canvas(int w, int h)
      : width(w),
        height(h),
        picture(picture_rect(w, h)),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kPicture) {}
  // Window coordinates, not picture coordinates, and without a bounds check: x must be below width
  // and y below height.
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // How many pixels of the colour lie in r.
  int count(const Rect& r, std::uint32_t colour) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += at(x, y) == colour;
    return n;
  }
  // Fails where anything outside r changed, or r leaves the picture.
  void expect_only_inside(const Rect& r) const {
    EXPECT_GE(r.x, picture.x);
    EXPECT_GE(r.y, picture.y);
    EXPECT_LE(r.x + r.w, picture.x + picture.w);
    EXPECT_LE(r.y + r.h, picture.y + picture.h);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        if (in) continue;
        // ASSERT leaves only this function, so the first stray pixel gives one message and the
        // caller goes on with its next part.
        ASSERT_EQ(at(x, y), kPicture) << x << "," << y;
      }
  }
  // Also the row stride of pixels, which is why the draw calls are given it next to the picture.
  int width;
  int height;
  Rect picture;
  std::vector<std::uint32_t> pixels;
};

TEST(ReplayStatus, SaysTheTimeTheLengthAndTheSpeedOrThePause) {
  struct Case {
    std::uint64_t moment_us;
    std::uint64_t length_us;
    const char* speed;
    bool paused;
    const char* says;
  };
  // The moment is rounded down and the length up: 65.999999 s reads 1:05, while 50.3 s reads 0:51.
  // Minutes run on past 59 instead of turning into hours, so 3725 s is 62:05. A pause takes the
  // place of the speed, as in the "max" case.
  for (const Case& c : {
           Case{0, 50300000, "1x", false, "0:00 / 0:51  1x"},
           Case{65999999, 600000000, "1/4x", false, "1:05 / 10:00  1/4x"},
           Case{600000000, 600000000, "max", true, "10:00 / 10:00  paused"},
           Case{3725000000, 7200000000, "8x", false, "62:05 / 120:00  8x"},
       }) {
    EXPECT_EQ(replay_status(c.moment_us, c.length_us, c.speed, c.paused), c.says);
  }
}

TEST(ReplayOverlay, EveryPartStaysInItsRectInsideThePicture) {
  ReplayOverlay overlay;
  overlay.status = "62:05 / 120:00  paused";
  overlay.show_input = true;
  overlay.buttons = MouseButtons::kLeft;
  struct Part {
    const char* name;
    // Returns the rect the draw function reports, which is then held against the pixels that
    // really changed.
    std::function<Rect(Canvas&)> draw;
  };
  const std::vector<Part> parts = {
      {"bar",
       [&](Canvas& c) { return draw_replay_bar(c.pixels.data(), c.width, c.picture, overlay); }},
      {"mark in a corner",
       [](Canvas& c) {
         // A ring around the very first screen pixel would reach past the picture's top and left
         // edges, so the mark has to be kept inside there.
         return draw_click_mark(c.pixels.data(), c.width, c.picture, {0, 0, MouseButtons::kRight});
       }},
      {"mark at the far corner",
       [](Canvas& c) {
         // The last pixel of the 320 x 200 screen, for the right and bottom edges.
         return draw_click_mark(c.pixels.data(), c.width, c.picture,
                                {319, 199, MouseButtons::kLeft});
       }},
      {"end sign", [](Canvas& c) { return draw_ended_sign(c.pixels.data(), c.width, c.picture); }},
      {"long notice",
       [](Canvas& c) {
         // These 222 characters would have under two window pixels each in the 320 wide picture,
         // so the text cannot simply run on.
         return draw_notice(c.pixels.data(), c.width, c.picture,
                            "screenshot saved: " + std::string(200, 'x') + ".png");
       }},
  };
  for (const auto& [w, h] : {std::pair{960, 720}, {320, 240}, {1280, 1024}, {1920, 1080}}) {
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(part.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      // A fresh canvas for each part, or the pixels of the part before would count as changes
      // outside this one's rect.
      Canvas canvas(w, h);
      const Rect r = part.draw(canvas);
      // An empty rect with nothing drawn would pass the inside check below, so it is ruled out
      // first.
      ASSERT_GT(r.w, 0);
      ASSERT_GT(r.h, 0);
      canvas.expect_only_inside(r);
    }
  }
}

TEST(ReplayOverlay, TheBarShowsItsTextAndTheButtonsHeld) {
  Canvas canvas(960, 720);
  ReplayOverlay overlay;
  overlay.status = "0:42 / 0:51  2x";
  overlay.show_input = true;
  overlay.buttons = MouseButtons::kLeft;
  const Rect r = draw_replay_bar(canvas.pixels.data(), canvas.width, canvas.picture, overlay);
  EXPECT_EQ(r, replay_bar_rect(canvas.picture));
  // In the bottom left corner of the picture.
  EXPECT_LT(r.x - canvas.picture.x, canvas.picture.w / 20);
  // At 720 rows the gap under the bar must be less than 36 pixels.
  EXPECT_LT(canvas.picture.y + canvas.picture.h - (r.y + r.h), canvas.picture.h / 20);
  EXPECT_GT(canvas.count(r, kOverlayText), 100) << "no text";
  EXPECT_GT(canvas.count(r, kMarkLeft), 0) << "the left button is not lit";
  // The two buttons have colours of their own, so an unpressed right button must leave none of its
  // colour in the bar.
  EXPECT_EQ(canvas.count(r, kMarkRight), 0);

  // Without the input, no buttons; with a longer text, more ink in the same rect.
  Canvas plain(960, 720);
  // The left button is still held in the overlay, so if its colour goes, this flag alone did it.
  overlay.show_input = false;
  draw_replay_bar(plain.pixels.data(), plain.width, plain.picture, overlay);
  EXPECT_EQ(plain.count(r, kMarkLeft), 0);
  Canvas longer(960, 720);
  overlay.status = "10:42 / 10:51  paused";
  EXPECT_EQ(draw_replay_bar(longer.pixels.data(), longer.width, longer.picture, overlay), r);
  // Measured against plain, not canvas: neither shows the buttons, so only the longer text can
  // account for the difference.
  EXPECT_GT(longer.count(r, kOverlayText), plain.count(r, kOverlayText));
}

TEST(ReplayOverlay, AClickMarkIsARingAroundTheClickedPixel) {
  Canvas canvas(960, 720);
  // Screen pixel (100, 50) is window pixels 300..302 x 180..183.
  const ReplayOverlay::Mark mark{100, 50, MouseButtons::kRight};
  // The picture is 3 window columns per screen pixel and 3.6 rows: row 50 starts at 180 and row 51
  // at 183.6, so at 184.
  const Rect r = draw_click_mark(canvas.pixels.data(), canvas.width, canvas.picture, mark);
  EXPECT_EQ(r, click_mark_rect(canvas.picture, mark));
  // The clicked cell ends before 303 and 184, and the rect must reach past it on all four sides.
  EXPECT_TRUE(r.x < 300 && r.x + r.w > 303 && r.y < 180 && r.y + r.h > 184);
  EXPECT_EQ(canvas.at(301, 181), kPicture) << "the clicked place itself stays visible";
  // Halfway down, the ring touches the first and last columns of the rect, so the rect is no wider
  // than the ring.
  EXPECT_EQ(canvas.at(r.x, r.y + r.h / 2), kMarkRight);
  EXPECT_EQ(canvas.at(r.x + r.w - 1, r.y + r.h / 2), kMarkRight);
}

}  // namespace
}  // namespace quellix::sdl
