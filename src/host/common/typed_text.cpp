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
  if (keys_.empty() || (tapped_ && now_us - tapped_at_us_ < kSpacingUs)) return;
  const PcKey key = keys_.front();
  keys_.pop_front();
  // A tap: its break goes out when the press is old enough for the game to have seen it.
  const int position = kTypedPositions + key.code;
  input.press_key(position, key, now_us);
  input.release_key(position, now_us);
  tapped_ = true;
  tapped_at_us_ = now_us;
}

std::uint64_t TypedText::next_due_us() const {
  if (keys_.empty()) return kNothingDue;
  return tapped_ ? tapped_at_us_ + kSpacingUs : 0;
}

}  // namespace quellix::common
