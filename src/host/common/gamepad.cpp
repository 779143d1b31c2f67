/*
 * Turns successive pad readings into cursor motion, mouse button changes and key events. Each step
 * compares the buttons with those of the step before, so the readings must come in order.
 * Fractions of a driver unit and the time a d-pad direction has been held carry over between
 * steps. The resulting motion is relative; moved applies it to a position and clamps it.
 */
#include "gamepad.h"

#include <algorithm>
#include <cmath>

#include "key_names.h"
#include "mouse_buttons.h"

namespace quellix::common {

namespace {

constexpr double kUsPerSecond = 1e6;

std::uint16_t driver_buttons(std::uint32_t pad) {
  std::uint16_t bits = 0;
  if (pad & kPadA) bits |= MouseButtons::kLeft;
  if (pad & (kPadX | kPadB)) bits |= MouseButtons::kRight;
  return bits;
}

struct PadKeyButton {
  std::uint32_t button;
  PcKey key;
};

const PadKeyButton kKeyButtons[] = {
    {kPadStart, key_named("esc")},
    {kPadBack, kPause},
};

struct DpadDirection {
  std::uint32_t button;
  int dx;
  int dy;
};

constexpr DpadDirection kDpad[] = {
    {kPadUp, 0, -kDriverPerPixelY},
    {kPadDown, 0, kDriverPerPixelY},
    {kPadLeft, -kDriverPerPixelX, 0},
    {kPadRight, kDriverPerPixelX, 0},
};

// How many of the held d-pad's repeats fall after before_us and by after_us of holding it.
int repeats_between(std::uint64_t before_us, std::uint64_t after_us) {
  // The first repeat falls exactly at the delay. Subtracting two totals loses none in a long step:
  // from 390000 to 530000 us the totals are 0 and 3, so three repeats come out.
  const auto count_by = [](std::uint64_t held_us) -> std::uint64_t {
    if (held_us < kRepeatDelayUs) return 0;
    return (held_us - kRepeatDelayUs) / kRepeatEveryUs + 1;
  };
  return static_cast<int>(count_by(after_us) - count_by(before_us));
}

}  // namespace

PadStep GamepadFeel::step(const PadReading& pad, std::uint64_t step_us) {
  PadStep out;
  const std::uint32_t now = pad.buttons;
  // A held-back step reports no presses, yet it still ends by storing now in held_, so those
  // buttons count as already held afterwards.
  const std::uint32_t pressed = holding_back_ ? 0 : now & ~held_;
  const std::uint32_t released = held_ & ~now;
  holding_back_ = false;

  // The stick: its deflection beyond the dead zone, squared, as a speed.
  const double radius = std::hypot(pad.stick_x, pad.stick_y);
  if (radius > kDeadZone) {
    // Without the trigger, a stick pushed right to 0.575 gives 0.5 here and 80 pixels a second. In
    // 16000 us that is 2.56 driver units: 2 move now and 0.56 stays in rest_x_.
    const double beyond = std::min(1.0, (radius - kDeadZone) / (1.0 - kDeadZone));
    double pixels_per_s = kFullTiltPixels * beyond * beyond;
    if (pad.trigger > kSlowTrigger) pixels_per_s /= kSlowDivisor;
    const double pixels = pixels_per_s * static_cast<double>(step_us) / kUsPerSecond;
    rest_x_ += pad.stick_x / radius * pixels * kDriverPerPixelX;
    rest_y_ += pad.stick_y / radius * pixels * kDriverPerPixelY;
    out.used = true;
  } else {
    // A stick let go stops where it is; a remainder would move it later.
    rest_x_ = rest_y_ = 0;
  }
  const double whole_x = std::trunc(rest_x_);
  const double whole_y = std::trunc(rest_y_);
  rest_x_ -= whole_x;
  rest_y_ -= whole_y;
  out.dx = static_cast<int>(whole_x);
  out.dy = static_cast<int>(whole_y);

  // The d-pad: a pixel a press, and the repeats of the held.
  for (std::size_t i = 0; i < std::size(kDpad); ++i) {
    const DpadDirection& d = kDpad[i];
    int steps = 0;
    if (pressed & d.button) {
      held_for_us_[i] = 0;
      steps = 1;
    } else if (now & d.button & held_) {
      steps = repeats_between(held_for_us_[i], held_for_us_[i] + step_us);
      held_for_us_[i] += step_us;
    }
    out.dx += steps * d.dx;
    out.dy += steps * d.dy;
  }

  const std::uint16_t was_down = driver_buttons(held_);
  const std::uint16_t is_down = driver_buttons(now);
  const std::uint16_t pressed_bits = driver_buttons(pressed);
  // X and B share one driver button: pressing the second while the first is held is no new press,
  // and the release waits until both are up.
  out.buttons_pressed = static_cast<std::uint16_t>(is_down & ~was_down & pressed_bits);
  out.buttons_released = static_cast<std::uint16_t>(was_down & ~is_down);
  for (const PadKeyButton& k : kKeyButtons) {
    if (pressed & k.button) out.keys.push_back({k.key, true});
    if (released & k.button) out.keys.push_back({k.key, false});
  }
  out.pad_pressed = pressed;
  if (pressed) out.used = true;
  held_ = now;
  return out;
}

DriverPoint moved(DriverPoint at, int dx, int dy) {
  return {std::clamp(at.x + dx, 0, kDriverWidth - 1), std::clamp(at.y + dy, 0, kDriverHeight - 1)};
}

}  // namespace quellix::common
