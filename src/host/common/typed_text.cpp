/*
 * Turns characters into keys and taps them into the input state one by one. Each call of step
 * makes at most one change, a press or a release, and the next is timed from that change, so a
 * late call delays the rest instead of shortening a hold.
 */
#include "typed_text.h"

#include "key_names.h"

namespace quellix::common {

namespace {
// Past every host's own keys, the pad's and the on-screen keyboard's (gamepad_input.cpp).
constexpr int kTypedPositions = 0x10300;
}  // namespace

PcKey typed_key(char c) {
  if (c == '\b') return key_named("backspace");
  if (c == '\r' || c == '\n') return key_named("enter");
  if (c == ' ') return key_named("space");
  if (c >= '0' && c <= '9') return find_key(std::string_view(&c, 1))->key;
  return letter_key(c);
}

void TypedText::add(std::string_view text) {
  for (const char c : text) {
    const PcKey key = typed_key(c);
    if (key.known()) keys_.push_back(key);
  }
}

void TypedText::step(InputState& input, std::uint64_t now_us) {
  const std::uint64_t due = next_due_us();
  if (due == kNothingDue || now_us < due) return;
  if (holding_) {
    // held_ must stay as it was at the press, since its code gives the position to release.
    input.release_key(kTypedPositions + held_.code, now_us);
    holding_ = false;
  } else {
    held_ = keys_.front();
    keys_.pop_front();
    input.press_key(kTypedPositions + held_.code, held_, now_us);
    holding_ = true;
  }
  stepped_ = true;
  changed_at_us_ = now_us;
}

std::uint64_t TypedText::next_due_us() const {
  if (holding_) return changed_at_us_ + kHoldUs;
  if (keys_.empty()) return kNothingDue;
  // The very first key has no gap to wait for, so it is due at once.
  return stepped_ ? changed_at_us_ + kGapUs : 0;
}

void TypedText::clear() {
  keys_.clear();
  holding_ = false;
}

}  // namespace quellix::common
