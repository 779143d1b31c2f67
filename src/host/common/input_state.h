// What the player holds down and where the mouse is, as the machine is to see it: the keys (with
// their shortest press), the buttons (with theirs) and the mouse's place in driver coordinates.
// A host turns its platform's events into these calls; deliver() hands the machine its share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "held_keys.h"
#include "mouse_buttons.h"
#include "viewport.h"

namespace quellix::common {

class InputState {
 public:
  // Key bytes go to the machine's keyboard controller as they are made.
  InputState();

  void press_key(HeldKeys::Position position, PcKey key, std::uint64_t now_us) {
    keys_.press(position, key, now_us);
  }
  void repeat_key(HeldKeys::Position position) { keys_.repeat(position); }
  void release_key(HeldKeys::Position position, std::uint64_t now_us) {
    keys_.release(position, now_us);
  }
  // A driver button bit (MouseButtons::kLeft...).
  void press_button(std::uint16_t bit, std::uint64_t now_us) { buttons_.press(bit, now_us); }
  void release_button(std::uint16_t bit, std::uint64_t now_us) { buttons_.release(bit, now_us); }
  void move_mouse(DriverPoint point) { mouse_ = point; }
  DriverPoint mouse() const { return mouse_; }
  // The window has the focus again: the buttons its system believes down and those really down
  // (MouseButtons::take_state).
  void take_buttons(std::uint16_t window_down, std::uint16_t really_down, std::uint64_t now_us) {
    buttons_.take_state(window_down, really_down, now_us);
  }

  // The key releases whose time has come, and the mouse driver's buttons and place as of now.
  void deliver(std::uint64_t now_us);
  // The machine time at which deliver() next has something to hand over without any new input:
  // a key's break or a button's release held back until its press is old enough. kNothingDue:
  // nothing waits; only new input changes what the machine sees.
  static constexpr std::uint64_t kNothingDue = HeldKeys::kNothingDue;
  std::uint64_t next_due_us() const {
    return std::min(keys_.next_due_us(), buttons_.next_due_us());
  }
  // Every key and button up at once, the machine told at once: whatever was held when the game
  // stopped must not stay down in it.
  void drop_all();

 private:
  HeldKeys keys_;
  MouseButtons buttons_;
  DriverPoint mouse_;
};

}  // namespace quellix::common
