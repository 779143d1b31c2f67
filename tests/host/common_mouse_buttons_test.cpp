#include <gtest/gtest.h>

#include <vector>

#include "mouse_buttons.h"

namespace quellix::common {
namespace {

constexpr std::uint16_t kLeft = MouseButtons::kLeft;
constexpr std::uint16_t kRight = MouseButtons::kRight;
constexpr std::uint64_t kMin = MouseButtons::kMinPressUs;

TEST(MouseButtons, AHeldButtonIsDownUntilReleased) {
  MouseButtons b;
  EXPECT_EQ(b.state(0), 0);
  b.press(kLeft, 1000);
  EXPECT_EQ(b.state(1000 + 10 * kMin), kLeft);
  b.release(kLeft, 1000 + 10 * kMin);
  EXPECT_EQ(b.state(1000 + 10 * kMin), 0);
}

TEST(MouseButtons, AShortClickLastsLongEnoughForTheGameToSeeIt) {
  MouseButtons b;
  b.press(kLeft, 5000);
  b.release(kLeft, 5000);  // a click made by a tool: down and up at once
  EXPECT_EQ(b.state(5000), kLeft);
  EXPECT_EQ(b.state(5000 + kMin - 1), kLeft);
  EXPECT_EQ(b.state(5000 + kMin), 0);
}

TEST(MouseButtons, ButtonsAreIndependent) {
  MouseButtons b;
  b.press(kLeft, 0);
  b.release(kLeft, 1000);  // lingers until kMin
  b.press(kRight, 2000);
  EXPECT_EQ(b.state(3000), kLeft | kRight);
  EXPECT_EQ(b.state(kMin), kRight);
  b.release(kRight, 2000 + kMin);
  EXPECT_EQ(b.state(2000 + kMin), 0);
}

TEST(MouseButtons, APressDuringTheLingerMergesWithIt) {
  MouseButtons b;
  b.press(kLeft, 0);
  b.release(kLeft, 1000);
  b.press(kLeft, 2000);
  EXPECT_EQ(b.state(kMin + 5000), kLeft);  // held again, not lingering
  b.release(kLeft, kMin + 5000);           // counted from the first press: long enough
  EXPECT_EQ(b.state(kMin + 5000), 0);
}

TEST(MouseButtons, ClearReleasesAtOnce) {
  MouseButtons b;
  b.press(kLeft, 0);
  b.release(kLeft, 10);
  b.press(kRight, 10);
  b.clear();
  EXPECT_EQ(b.state(20), 0);
}

TEST(MouseButtons, AReleaseWithoutAPressChangesNothing) {
  MouseButtons b;
  b.release(kLeft, 0);
  EXPECT_EQ(b.state(0), 0);
}

// A press in the window, the focus lost, the release over another window: the window system
// never hears of the release, so when the focus is back it still holds the button down, takes
// the next press for nothing new, and passes on only that click's release.
struct FocusCase {
  const char* what;
  std::uint16_t window_down;
  std::uint16_t really_down;
  std::uint16_t after_focus;  // the game's buttons once the focus is back
  std::uint16_t at_release;   // at the release the window system passes on (a click or not)
};

TEST(MouseButtons, TheFirstClickAfterTheFocusCameBackCounts) {
  const std::vector<FocusCase> cases = {
      {"released over another window", kLeft, 0, 0, kLeft},
      {"still held when the focus came back", kLeft, kLeft, kLeft, 0},
      {"right released elsewhere, left held", kLeft | kRight, kLeft, kLeft, kRight},
      {"nothing held", 0, 0, 0, 0},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.what);
    MouseButtons b;
    b.press(c.window_down, 1000);
    b.clear();  // the focus went, and with it everything the game held
    b.take_state(c.window_down, c.really_down, 10 * kMin);
    EXPECT_EQ(b.state(10 * kMin), c.after_focus);
    // The next click of the right button: its press is swallowed, its release arrives.
    b.release(kRight, 20 * kMin);
    EXPECT_EQ(b.state(20 * kMin) & kRight, c.at_release & kRight);
    EXPECT_EQ(b.state(20 * kMin + kMin), 0 | (c.after_focus & kLeft));
    b.release(kLeft, 30 * kMin);
    EXPECT_EQ(b.state(30 * kMin) & kLeft, c.at_release & kLeft);
    EXPECT_EQ(b.state(31 * kMin), 0);
  }
}

TEST(MouseButtons, AClickThatArrivesWholeAfterTheFocusIsOneClick) {
  // Where the window system did hear the press after all, the release is that press's, not a
  // click of its own.
  MouseButtons b;
  b.take_state(kLeft, 0, 0);
  b.press(kLeft, 10 * kMin);
  b.release(kLeft, 12 * kMin);
  EXPECT_EQ(b.state(12 * kMin), 0);
  b.release(kLeft, 13 * kMin);
  EXPECT_EQ(b.state(13 * kMin), 0);
}

}  // namespace
}  // namespace quellix::common
