#include "web_pad.h"

#include <string>

#include "page_bridge.h"

namespace quellix::web {

namespace {

// The game calls in far more often than a pad can change; a millisecond is fine enough.
constexpr std::uint64_t kStepUs = 1000;
constexpr int kPausePosition = 0x10200;

std::string keyboard_rows() {
  // The keys' labels, a row a line, for the page to lay out.
  std::string rows;
  for (const auto row : common::OnScreenKeyboard::rows()) {
    if (!rows.empty()) rows += '\n';
    bool first = true;
    for (const common::KeyboardKey& key : row) {
      if (!first) rows += ' ';
      rows += key.label;
      first = false;
    }
  }
  return rows;
}

}  // namespace

WebPad::Action WebPad::step(common::InputState& input, std::uint64_t now_us) {
  if (stepped_ && now_us - last_step_us_ < kStepUs) return Action::kNone;
  const std::uint64_t step_us = stepped_ && now_us > last_step_us_ ? now_us - last_step_us_ : 0;
  stepped_ = true;
  last_step_us_ = now_us;

  common::PadReading reading;
  const bool connected = read_pad(reading);
  Action action = Action::kNone;
  if (connected && !connected_) pad_input_.hold_back();
  if (!connected && connected_) {
    pad_input_.reset();
    if (pad_input_.played()) action = Action::kLastGone;
    pad_input_.forget_played();
  }
  connected_ = connected;
  if (connected && pad_input_.step(reading, step_us, input, now_us)) {
    input.press_key(kPausePosition, common::kPause, now_us);
    input.release_key(kPausePosition, now_us);
  }

  const common::OnScreenKeyboard* keyboard = pad_input_.keyboard();
  const int key = keyboard ? keyboard->row() * 100 + keyboard->column() : -1;
  if (key != shown_key_) {
    if (shown_key_ == -2) set_keyboard_keys(keyboard_rows());
    show_keyboard(keyboard ? keyboard->row() : -1, keyboard ? keyboard->column() : -1);
    shown_key_ = key;
  }
  return action;
}

}  // namespace quellix::web
