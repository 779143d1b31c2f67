/*
 * Checks a clock that is given real time and returns that time less all the stretches it stood
 * paused. Reasons to pause are bits held together, and the clock runs again only when the last is
 * gone.
 */
#include <gtest/gtest.h>

#include "paused_clock.h"

namespace quellix::common {
namespace {

constexpr unsigned kKey = PausedClock::kByKey;
constexpr unsigned kFocus = PausedClock::kByFocus;

TEST(PausedClock, FollowsRealTimeUntilPaused) {
  PausedClock clock;
  EXPECT_FALSE(clock.paused());
  EXPECT_EQ(clock.now_us(0), 0u);
  EXPECT_EQ(clock.now_us(123456), 123456u);
}

TEST(PausedClock, StandsStillWhilePausedAndGoesOnWithoutAJump) {
  PausedClock clock;
  EXPECT_TRUE(clock.pause(kKey, 1000));
  EXPECT_TRUE(clock.paused());
  EXPECT_EQ(clock.now_us(1000), 1000u);
  EXPECT_EQ(clock.now_us(900000), 1000u);
  EXPECT_TRUE(clock.resume(kKey, 5000));
  // It stood from 1000 to 5000, so 4000 is taken off from here on.
  EXPECT_EQ(clock.now_us(5000), 1000u);
  EXPECT_EQ(clock.now_us(6000), 2000u);
  // The second pause adds its own stretch to the first.
  clock.pause(kKey, 7000);
  clock.resume(kKey, 10000);
  // The second pause took 3000 more: 10000 - 7000 = 3000.
  EXPECT_EQ(clock.now_us(10000), 3000u);
}

TEST(PausedClock, GoesOnOnlyWhenEveryReasonIsGone) {
  PausedClock clock;
  EXPECT_TRUE(clock.pause(kFocus, 100));
  // The result tells whether the clock changed between running and standing, not whether the
  // reason was new: kKey is still recorded.
  EXPECT_FALSE(clock.pause(kKey, 200)) << "already standing still";
  EXPECT_EQ(clock.reasons(), kKey | kFocus);
  EXPECT_FALSE(clock.resume(kFocus, 300));
  EXPECT_TRUE(clock.paused());
  EXPECT_EQ(clock.now_us(400), 100u);
  EXPECT_TRUE(clock.resume(kKey, 500));
  EXPECT_FALSE(clock.paused());
  // Paused from 100 to 500 in all, whatever the order of the reasons: 600 - 400 = 200.
  EXPECT_EQ(clock.now_us(600), 200u);
}

TEST(PausedClock, ResumingWhatNeverPausedChangesNothing) {
  PausedClock clock;
  EXPECT_FALSE(clock.resume(kFocus, 100));
  EXPECT_FALSE(clock.set(0, 200));
  EXPECT_EQ(clock.now_us(300), 300u);
}

}  // namespace
}  // namespace quellix::common
