// Text from a phone's keyboard, as key taps the game can take. A phone gives whole strings at a
// time (a word it completed, a name pasted), but the name entry takes every key that is down
// at each of its passes, in its own key order, not in the typing order: so the keys go one at
// a time, each released and given a pass to itself before the next goes down.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "held_keys.h"
#include "input_state.h"
#include "pc_key.h"

namespace quellix::common {

class TypedText {
 public:
  // From one key's press to the next: its shortest press, then as long again up.
  static constexpr std::uint64_t kSpacingUs = 2 * HeldKeys::kMinPressUs;
  static constexpr std::uint64_t kNothingDue = HeldKeys::kNothingDue;

  // The text's keys join the queue: letters (either case), digits and spaces, which the name
  // entry can store; '\b' is Backspace and '\r' or '\n' is Enter. Anything else (a letter such
  // as ä, punctuation) is dropped, as the PC's keyboard has no key that types it.
  void add(std::string_view text);
  // Taps the next key when its time has come.
  void step(InputState& input, std::uint64_t now_us);
  // When step() next has a key to tap (kNothingDue: the queue is empty).
  std::uint64_t next_due_us() const;
  // Whatever was still to be typed is dropped (the game stopped).
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }

 private:
  std::deque<PcKey> keys_;
  std::uint64_t tapped_at_us_ = 0;
  bool tapped_ = false;
};

// The key that types the character, or an unknown key: the same rule as add().
PcKey typed_key(char c);

}  // namespace quellix::common
