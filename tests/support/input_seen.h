// What reaches the machine's input, as its input tap sees it: every key byte and every mouse
// state, in order, all let through. A test attaches it (pc::attach_input_tap) after the machine
// is reset and puts the tap before it back at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "machine.h"

namespace quellix::testing {

struct MouseSeen {
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  friend bool operator==(const MouseSeen&, const MouseSeen&) = default;
};

class InputSeen : public pc::InputTap {
 public:
  bool scancode(std::uint8_t byte) override {
    bytes.push_back(byte);
    return true;
  }
  bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) override {
    mice.push_back({buttons, x, y});
    return true;
  }
  // The last mouse state the machine was handed, all zero before any.
  MouseSeen last_mouse() const { return mice.empty() ? MouseSeen{} : mice.back(); }

  std::vector<std::uint8_t> bytes;
  std::vector<MouseSeen> mice;
};

}  // namespace quellix::testing
