#include "web_pad.h"

#include <string>

#include "page_bridge.h"

namespace quellix::web {

namespace {

// The game calls in far more often than a pad can change; a millisecond is fine enough.
constexpr std::uint64_t kStepUs = 1000;
constexpr int kPausePosition = 0x10200;
// A connected pad sends the page no events and is only read: while the game waits for the
// player it still reads it about once a display frame.
constexpr std::uint64_t kConnectedLookUs = 16000;
// Without a pad, a game that waits for the player has the page look for one for a tenth of a
// second each second: watching all the time would keep a thread of the browser busy 250 times
// a second for a pad that is hardly ever there. A pad plugged in at the menu or the name entry
// is found within a second (Chromium shows a pad to a page only once one of its buttons was
// pressed while it looked: a held button is found within a second, a short press may take
// another); a pad the page has found is watched all the time, and in play every pad is.
constexpr std::uint64_t kLookUs = 100000;
constexpr std::uint64_t kLookEveryUs = 1000000;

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
  if (!watched_) {
    // A connected pad is always watched: there is nothing to read, and nothing went away.
    stepped_ = true;
    last_step_us_ = now_us;
    return Action::kNone;
  }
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

std::uint64_t WebPad::watch(Watch how, std::uint64_t now_us) {
  bool watch = true;
  std::uint64_t due = common::InputState::kNothingDue;
  if (connected_) {
    // Its going away is seen at once, and the game goes on with it where it stood.
    if (how == Watch::kNowAndThen) due = now_us + kConnectedLookUs;
  } else if (how == Watch::kAlways) {
    look_ends_us_ = 0;
    next_look_us_ = 0;
  } else if (how == Watch::kNever) {
    watch = false;
  } else if (watched_ && now_us < look_ends_us_) {
    due = look_ends_us_;
  } else if (watched_) {
    // The look is over (or play has just stopped): the next one in a second.
    watch = false;
    next_look_us_ = now_us + kLookEveryUs;
    due = next_look_us_;
  } else if (now_us >= next_look_us_) {
    look_ends_us_ = now_us + kLookUs;
    due = look_ends_us_;
  } else {
    watch = false;
    due = next_look_us_;
  }
  if (watch != watched_) {
    watched_ = watch;
    watch_pads(watch);
  }
  return due;
}

}  // namespace quellix::web
