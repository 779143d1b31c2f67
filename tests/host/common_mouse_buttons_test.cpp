#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quellix::common
