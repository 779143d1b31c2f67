// The pad's feel, in the mouse driver's units: what a deflection held for a time moves the cursor
// by, the d-pad's pixel steps and their repeat, and what each button stands for.
#include "gamepad.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "key_names.h"
#include "mouse_buttons.h"

namespace quellix::common {
namespace {

constexpr std::uint64_t kFrameUs = 10000;

struct Motion {
  int dx = 0;
  int dy = 0;
};

// The stick held at (x, y) with the trigger at trigger for frames steps of kFrameUs.
Motion hold(double x, double y, double trigger, int frames) {
  GamepadFeel feel;
  Motion m;
  for (int i = 0; i < frames; ++i) {
    const PadStep s = feel.step({x, y, trigger, 0}, kFrameUs);
    m.dx += s.dx;
    m.dy += s.dy;
  }
  return m;
}

struct StickCase {
  double x;
  double y;
  double trigger;
  int frames;
  int dx;
  int dy;
};

TEST(GamepadFeel, TheStickMovesTheCursorByItsDeflectionSquaredBeyondARoundDeadZone) {
  const StickCase cases[] = {
      // At rest, and within the dead zone in every direction: still.
      {0, 0, 0, 100, 0, 0},
      {0.14, 0, 0, 400, 0, 0},
      {0, -0.14, 0, 400, 0, 0},
      {0.1, 0.1, 0, 400, 0, 0},  // 0.14 off centre on the diagonal
      // Just past it: a driver unit or two a second, fine enough for a pixel at a time.
      {0.2, 0, 0, 100, 2, 0},
      {0.14, 0.14, 0, 400, 5, 2},  // each axis inside 0.15, the deflection beyond it
      // Full tilt: the field's 320 pixels in a second, on either axis.
      {1, 0, 0, 100, 640, 0},
      {-1, 0, 0, 100, -640, 0},
      {0, 1, 0, 100, 0, 320},
      {0, -1, 0, 100, 0, -320},
      {0.7071, 0.7071, 0, 100, 452, 226},
      {1, 1, 0, 100, 452, 226},  // a square stick's corner is no faster than full tilt
      // Half way past the dead zone: a quarter of the speed.
      {0.5751, 0, 0, 100, 160, 0},
      // The trigger past half: a quarter again; short of half, nothing.
      {1, 0, 1, 100, 160, 0},
      {0, 1, 0.6, 100, 0, 80},
      {1, 0, 0.4, 100, 640, 0},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stick " << c.x << "," << c.y << " trigger " << c.trigger
                                      << " for " << c.frames << " frames");
    const Motion m = hold(c.x, c.y, c.trigger, c.frames);
    EXPECT_EQ(m.dx, c.dx);
    EXPECT_EQ(m.dy, c.dy);
  }
}

TEST(GamepadFeel, TheMotionDoesNotDependOnTheFrameRate) {
  for (const std::uint64_t frame_us : {4000u, 16667u, 33333u}) {
    SCOPED_TRACE(frame_us);
    GamepadFeel feel;
    int dx = 0;
    for (std::uint64_t t = 0; t + frame_us <= 1000020; t += frame_us)
      dx += feel.step({1, 0, 0, 0}, frame_us).dx;
    EXPECT_NEAR(dx, 640, 2);
  }
}

TEST(GamepadFeel, AStickLetGoStopsAtOnce) {
  GamepadFeel feel;
  feel.step({0.3, 0, 0, 0}, kFrameUs);  // a fraction of a unit moved, not yet shown
  const PadStep rest = feel.step({0, 0, 0, 0}, kFrameUs);
  EXPECT_EQ(rest.dx, 0);
  EXPECT_FALSE(rest.used);
  int dx = 0;
  for (int i = 0; i < 4; ++i) dx += feel.step({0.3, 0, 0, 0}, kFrameUs).dx;
  EXPECT_EQ(dx, 0) << "the remainder from before the stop was kept";
}

TEST(GamepadFeel, TheCursorReachesEveryDriverPointAcrossAndDown) {
  // A gentle deflection moves less than a unit a frame, so no point is stepped over; the edges
  // hold it, as the driver's do.
  GamepadFeel feel;
  DriverPoint at{};
  std::set<int> xs{at.x};
  std::set<int> ys{at.y};
  for (int i = 0; i < 6000; ++i) {
    const PadStep s = feel.step({0.35, 0.25, 0, 0}, kFrameUs);
    at = moved(at, s.dx, s.dy);
    xs.insert(at.x);
    ys.insert(at.y);
  }
  EXPECT_EQ(xs.size(), static_cast<std::size_t>(kDriverWidth));
  EXPECT_EQ(ys.size(), static_cast<std::size_t>(kDriverHeight));
  EXPECT_EQ(at, (DriverPoint{kDriverWidth - 1, kDriverHeight - 1}));
  EXPECT_EQ(moved({3, 4}, -10, -10), (DriverPoint{0, 0}));
}

struct DpadCase {
  std::uint32_t button;
  int frames_held;
  int dx;
  int dy;
};

TEST(GamepadFeel, TheDpadMovesAGamePixelAPressAndRepeatsWhenHeld) {
  const DpadCase cases[] = {
      {kPadRight, 1, 2, 0},
      {kPadLeft, 1, -2, 0},
      {kPadDown, 1, 0, 1},
      {kPadUp, 1, 0, -1},
      // Held: the press, then nothing until kRepeatDelayUs, then one every kRepeatEveryUs.
      {kPadRight, 40, 2, 0},
      {kPadRight, 41, 4, 0},
      {kPadRight, 46, 4, 0},
      {kPadRight, 47, 6, 0},
      {kPadUp, 100, 0, -11},
      {kPadUp | kPadLeft, 1, -2, -1},
  };
  for (const DpadCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "buttons " << c.button << " for " << c.frames_held);
    GamepadFeel feel;
    int dx = 0;
    int dy = 0;
    for (int i = 0; i < c.frames_held; ++i) {
      const PadStep s = feel.step({0, 0, 0, c.button}, kFrameUs);
      dx += s.dx;
      dy += s.dy;
    }
    const PadStep up = feel.step({}, kFrameUs);
    EXPECT_EQ(dx + up.dx, c.dx);
    EXPECT_EQ(dy + up.dy, c.dy);
  }
}

struct ButtonCase {
  const char* what;
  std::uint32_t before;
  std::uint32_t after;
  std::uint16_t pressed;
  std::uint16_t released;
  std::vector<PadKey> keys;
};

TEST(GamepadFeel, EachButtonStandsForAMouseButtonOrAKey) {
  const PcKey esc = key_named("esc");
  const ButtonCase cases[] = {
      {"A presses the left button", 0, kPadA, MouseButtons::kLeft, 0, {}},
      {"A let go", kPadA, 0, 0, MouseButtons::kLeft, {}},
      {"X presses the right button", 0, kPadX, MouseButtons::kRight, 0, {}},
      {"B presses the right button", 0, kPadB, MouseButtons::kRight, 0, {}},
      {"B with X held is no second press", kPadX, kPadX | kPadB, 0, 0, {}},
      {"X let go while B holds the button", kPadX | kPadB, kPadB, 0, 0, {}},
      {"Start is Esc", 0, kPadStart, 0, 0, {{esc, true}}},
      {"Start let go", kPadStart, 0, 0, 0, {{esc, false}}},
      {"Back is Pause", 0, kPadBack, 0, 0, {{kPause, true}}},
      {"Y is nothing", 0, kPadY, 0, 0, {}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.what);
    GamepadFeel feel;
    feel.step({0, 0, 0, c.before}, kFrameUs);
    const PadStep s = feel.step({0, 0, 0, c.after}, kFrameUs);
    EXPECT_EQ(s.buttons_pressed, c.pressed);
    EXPECT_EQ(s.buttons_released, c.released);
    EXPECT_EQ(s.keys, c.keys);
    EXPECT_EQ(s.pad_pressed, c.after & ~c.before);
  }
}

TEST(GamepadFeel, AButtonHeldAcrossAHoldBackIsNoPressButItsReleaseIs) {
  GamepadFeel feel;
  feel.hold_back();
  const PadStep held = feel.step({0, 0, 0, kPadA | kPadStart}, kFrameUs);
  EXPECT_EQ(held.buttons_pressed, 0);
  EXPECT_TRUE(held.keys.empty());
  const PadStep up = feel.step({}, kFrameUs);
  EXPECT_EQ(up.buttons_released, MouseButtons::kLeft);
  const PadStep again = feel.step({0, 0, 0, kPadA}, kFrameUs);
  EXPECT_EQ(again.buttons_pressed, MouseButtons::kLeft);
}

}  // namespace
}  // namespace quellix::common
