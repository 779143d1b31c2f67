#include "input_state.h"

#include "machine.h"

namespace quellix::common {

InputState::InputState() : keys_([](std::uint8_t b) { pc::deliver_scancode(b); }) {}

void InputState::deliver(std::uint64_t now_us) {
  keys_.send_due(now_us);
  pc::set_mouse(buttons_.state(now_us), mouse_.x, mouse_.y);
}

void InputState::drop_all() {
  keys_.release_all();
  buttons_.clear();
  // With nothing held, the buttons read the same at any time.
  pc::set_mouse(buttons_.state(0), mouse_.x, mouse_.y);
}

}  // namespace quellix::common
