#include "gamepad_input.h"

#include "mouse_buttons.h"
#include "name_entry.h"

namespace quellix::common {

namespace {

// The keys a pad stands for are held under positions of their own, past any host's own keys;
// the on-screen keyboard's likewise.
constexpr int kPadKeyPositions = 0x10000;
constexpr int kKeyboardPositions = 0x10100;
// The screen is looked at for the name entry about as often as it is shown.
constexpr std::uint64_t kLookEveryUs = 16000;

void type(InputState& input, PcKey key, std::uint64_t now_us) {
  // A tap: its break follows when the game has had time to see the key down.
  const int position = kKeyboardPositions + key.code;
  input.press_key(position, key, now_us);
  input.release_key(position, now_us);
}

}  // namespace

void GamepadInput::reset() {
  feel_.reset();
  keyboard_up_ = false;
}

bool GamepadInput::step(const PadReading& pad, std::uint64_t step_us, InputState& input,
                        std::uint64_t now_us) {
  if (!looked_ || now_us - looked_at_us_ >= kLookEveryUs) {
    looked_ = true;
    looked_at_us_ = now_us;
    at_name_entry_ = shows_name_entry();
  }
  const PadStep s = feel_.step(pad, step_us);
  if (s.used) {
    played_ = true;
    last_used_ = true;
  }
  const bool up = at_name_entry_ && last_used_;
  if (up && !keyboard_up_) keyboard_.hold_back();
  keyboard_up_ = up;

  bool pause = false;
  for (const PadKey& k : s.keys) {
    if (k.key == kPause) {
      pause |= k.down;
    } else if (!k.down) {
      input.release_key(kPadKeyPositions + k.key.code, now_us);
    } else if (!keyboard_up_) {
      input.press_key(kPadKeyPositions + k.key.code, k.key, now_us);
    }
  }
  for (const std::uint16_t bit : {MouseButtons::kLeft, MouseButtons::kRight}) {
    if ((s.buttons_pressed & bit) && !keyboard_up_) input.press_button(bit, now_us);
    if (s.buttons_released & bit) input.release_button(bit, now_us);
  }
  if (keyboard_up_) {
    // The pad types; its cursor waits.
    for (const PcKey key : keyboard_.step(pad, step_us)) type(input, key, now_us);
  } else if (s.dx || s.dy) {
    input.move_mouse(moved(input.mouse(), s.dx, s.dy));
  }
  return pause;
}

}  // namespace quellix::common
