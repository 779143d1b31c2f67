// A pad's reading, once a step, turned into the input state's calls: the shared feel for the
// cursor, the buttons and the keys, and at the name entry the on-screen keyboard instead, while
// the pad is the last thing the player used. Every host with a pad reads it into a PadReading and
// hands it here, so the desktop and the page play a pad alike.
#pragma once

#include <cstdint>

#include "gamepad.h"
#include "input_state.h"
#include "onscreen_keyboard.h"

namespace quellix::common {

class GamepadInput {
 public:
  // The pad as read now, step_us after the last step; input moved as it says. True when the
  // pad pressed the Pause key, which each host takes as its own pause (the game never sees it).
  bool step(const PadReading& pad, std::uint64_t step_us, InputState& input, std::uint64_t now_us);
  // The game stood still: what is held now is not pressed again when it goes on.
  void hold_back() { feel_.hold_back(); }
  // The last pad went away.
  void reset();

  // Whether the pad moved or pressed anything since it came (or since forget_played()).
  bool played() const { return played_; }
  void forget_played() { played_ = false; }
  // Whether the pad, rather than the mouse or the keyboard, was the last thing used.
  bool last_used() const { return last_used_; }
  void other_input_used() { last_used_ = false; }
  // The on-screen keyboard while it is up, else nullptr.
  const OnScreenKeyboard* keyboard() const { return keyboard_up_ ? &keyboard_ : nullptr; }

 private:
  GamepadFeel feel_;
  OnScreenKeyboard keyboard_;
  bool keyboard_up_ = false;
  bool at_name_entry_ = false;
  std::uint64_t looked_at_us_ = 0;
  bool looked_ = false;
  bool played_ = false;
  bool last_used_ = false;
};

}  // namespace quellix::common
