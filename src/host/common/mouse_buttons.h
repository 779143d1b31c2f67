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

  void press(std::uint16_t bit, std::uint64_t now_us);
  void release(std::uint16_t bit, std::uint64_t now_us);
  // Everything up at once, with no minimum (the window lost the mouse).
  void clear();
  // The buttons down at now_us: held ones and those whose short press has not yet run out.
  std::uint16_t state(std::uint64_t now_us);

 private:
  static int index(std::uint16_t bit);
  std::uint16_t held_ = 0;       // physically down
  std::uint16_t lingering_ = 0;  // released, still shown until kMinPressUs after the press
  std::uint64_t pressed_at_[3] = {};
};

}  // namespace quellix::common
