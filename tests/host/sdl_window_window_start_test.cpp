/*
 * Checks the two steps that settle how the window opens: with_options lays the command line over
 * the saved settings, and within_display limits the size to what the display can show. Both return
 * new settings, compared here as whole values, so a field changed by mistake fails too.
 */
#include "window_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "options.h"
#include "settings.h"

namespace quellix::sdl {
namespace {

TEST(WindowStart, TheCommandLineIsLaidOverWhatWasSaved) {
  const WindowSettings saved{10, 20, 1280, 960, true, false};
  Options none;
  EXPECT_EQ(with_options(saved, none), saved);

  Options window;
  window.window = WindowSize{800, 600};
  // Asking for a size also drops the saved fullscreen, unless fullscreen is asked for as well, as
  // below.
  EXPECT_EQ(with_options(saved, window), (WindowSettings{10, 20, 800, 600, false, false}));

  Options both = window;
  both.fullscreen = true;
  both.integer_scale = true;
  EXPECT_EQ(with_options(saved, both), (WindowSettings{10, 20, 800, 600, true, true}));
}

struct DisplayCase {
  int width, height;
  std::optional<common::Rect> usable;
  int expected_width, expected_height;
};

TEST(WindowStart, TheWindowIsNoLargerThanItsDisplayShows) {
  // Width and height are limited separately, without keeping the shape: 1600 x 600 on 1280 x 1024
  // becomes 1280 x 600. An empty area counts as an unknown display.
  const std::vector<DisplayCase> cases = {
      {960, 720, common::Rect{0, 0, 1920, 1080}, 960, 720},
      {16384, 16384, common::Rect{0, 0, 1920, 1080}, 1920, 1080},
      {16384, 16384, common::Rect{1920, 28, 2560, 1412}, 2560,
       1412},  // a second display, under a panel
      {1600, 600, common::Rect{0, 0, 1280, 1024}, 1280, 600},
      {16384, 16384, std::nullopt, kUnknownDisplayWidth, kUnknownDisplayHeight},
      {16384, 16384, common::Rect{0, 0, 0, 0}, kUnknownDisplayWidth, kUnknownDisplayHeight},
      {1000, 800, common::Rect{0, 0, 300, 200}, 320, 240},  // never below the smallest window
  };
  for (const DisplayCase& c : cases) {
    WindowSettings s{10, 20, c.width, c.height, true, true};
    const WindowSettings fitted = within_display(s, c.usable);
    EXPECT_EQ(fitted, (WindowSettings{10, 20, c.expected_width, c.expected_height, true, true}))
        << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace quellix::sdl
