// The mouse buttons as the driver reports them.
//
// The game does not get button events: it asks the driver for the buttons once a frame. A tap on
// a touchpad, or a click made by a tool, can come and go between two of those readings and be
// lost, so a press is reported for at least kMinPressUs of machine time before its release
// shows.
#pragma once

#include <cstdint>

namespace quellix::common {

class MouseButtons {
 public:
  // Driver button bits.
  static constexpr std::uint16_t kLeft = 1;
  static constexpr std::uint16_t kRight = 2;
  static constexpr std::uint16_t kMiddle = 4;
  static constexpr std::uint64_t kMinPressUs = 40000;
  static constexpr std::uint64_t kNothingDue = UINT64_MAX;

  void press(std::uint16_t bit, std::uint64_t now_us);
  void release(std::uint16_t bit, std::uint64_t now_us);
  // Everything up at once, with no minimum (the window lost the mouse).
  void clear();
  // The window has the focus again. window_down: the buttons the window system believes down;
  // really_down: those the pointer holds now. Those held are down from now on. A button believed
  // down but up had its release go to another window: the window system takes the next press
  // of it for one it already has and passes on only its release, which is therefore a whole
  // click.
  void take_state(std::uint16_t window_down, std::uint16_t really_down, std::uint64_t now_us);
  // The buttons down at now_us: held ones and those whose short press has not yet run out.
  std::uint16_t state(std::uint64_t now_us);
  // When the earliest release still held back shows (kNothingDue: none is).
  std::uint64_t next_due_us() const;

 private:
  static int index(std::uint16_t bit);
  std::uint16_t held_ = 0;        // physically down
  std::uint16_t lingering_ = 0;   // released, still shown until kMinPressUs after the press
  std::uint16_t lost_press_ = 0;  // their next press will not be reported, only its release
  std::uint64_t pressed_at_[3] = {};
};

}  // namespace quellix::common
