// A game controller as a mouse player's hand: what the pad's stick, trigger, d-pad and buttons
// do to the cursor, the mouse buttons and the keys, the same in every host. A host reads its pad
// (SDL's game controller, the browser's Gamepad API) once a frame into a PadReading, and turns
// the PadStep that comes back into the input state's calls, so the machine sees only a mouse
// and a keyboard and a recording never knows a pad was used.
//
// The feel:
// - the left stick moves the cursor past a round dead zone (kDeadZone of the full throw, the
//   same in every direction, so a stick resting a little off centre stays still); the speed
//   grows with the square of the deflection beyond it, so small deflections make fine steps,
//   and at full tilt the cursor crosses the field's 320 game pixels in a second (kFullTiltPixels
//   game pixels a second, the same on both axes);
// - a trigger held past half makes the cursor kSlowDivisor times slower, for placing a wall to
//   the pixel;
// - the d-pad moves one game pixel a press; held, it repeats after kRepeatDelayUs every
//   kRepeatEveryUs;
// - A (south) is the left button, X and B (west and east) the right one; Start is Esc, the
//   game's menu; Back (Select) is the Pause key.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc_key.h"
#include "viewport.h"

namespace quellix::common {

// The pad's buttons as bits of PadReading::buttons.
enum PadButton : std::uint32_t {
  kPadA = 1u << 0,
  kPadB = 1u << 1,
  kPadX = 1u << 2,
  kPadY = 1u << 3,
  kPadBack = 1u << 4,
  kPadStart = 1u << 5,
  kPadUp = 1u << 6,
  kPadDown = 1u << 7,
  kPadLeft = 1u << 8,
  kPadRight = 1u << 9,
};

// The pad as read at one moment. The stick from -1 to 1, right and down positive; the trigger
// (the larger of the two) from 0 to 1.
struct PadReading {
  double stick_x = 0;
  double stick_y = 0;
  double trigger = 0;
  std::uint32_t buttons = 0;
};

// A key the pad stands for went down or up.
struct PadKey {
  PcKey key;
  bool down = false;
  friend bool operator==(const PadKey&, const PadKey&) = default;
};

// What one step of the pad did, in the PC's terms.
struct PadStep {
  int dx = 0;  // the cursor's motion in mouse driver units
  int dy = 0;
  std::uint16_t buttons_pressed = 0;  // driver button bits (MouseButtons::kLeft...)
  std::uint16_t buttons_released = 0;
  std::vector<PadKey> keys;
  std::uint32_t pad_pressed = 0;  // the pad's own buttons that went down (PadButton bits)
  // Whether the player touched the pad at all: a deflection past the dead zone or a button.
  bool used = false;
};

inline constexpr double kDeadZone = 0.15;
inline constexpr double kFullTiltPixels = 320;  // game pixels a second
inline constexpr double kSlowDivisor = 4;
inline constexpr double kSlowTrigger = 0.5;
inline constexpr std::uint64_t kRepeatDelayUs = 400000;
inline constexpr std::uint64_t kRepeatEveryUs = 60000;
// Driver units in a game pixel: the driver counts 640 across the 320 pixels, 200 down the 200.
inline constexpr int kDriverPerPixelX = kDriverWidth / 320;
inline constexpr int kDriverPerPixelY = 1;

class GamepadFeel {
 public:
  // The pad as it is now, step_us after the last step.
  PadStep step(const PadReading& pad, std::uint64_t step_us);
  // Whatever is held now is not a press: the game stood still, or the pad came back, and a
  // button held meanwhile is not a new one. Its release goes out as usual.
  void hold_back() { holding_back_ = true; }
  // The pad went away: its cursor's remainder and held d-pad with it.
  void reset() { *this = GamepadFeel{}; }

 private:
  std::uint32_t held_ = 0;
  bool holding_back_ = false;
  double rest_x_ = 0;  // driver units not yet moved
  double rest_y_ = 0;
  std::array<std::uint64_t, 4> held_for_us_{};  // up, down, left, right
};

// The cursor moved by (dx, dy) driver units and kept on the picture, as the driver keeps it.
DriverPoint moved(DriverPoint at, int dx, int dy);

}  // namespace quellix::common
