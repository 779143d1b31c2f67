// Text from a phone's keyboard, as key taps the game can take. A phone gives whole strings at a
// time (a word it completed, a name pasted), but the name entry takes every key that is down
// at each of its passes, in its own key order, not in the typing order: so the keys go one at
// a time, each released before the next goes down. Each is held as long as a finger holds a
// key: the entry's first wait looks once more after it sees the first key, and a key already
// up by then is not typed.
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
  // A key is held for two ticks of the PC's timer, then up for one before the next.
  static constexpr std::uint64_t kHoldUs = 109850;
  static constexpr std::uint64_t kGapUs = 54925;
  static constexpr std::uint64_t kNothingDue = HeldKeys::kNothingDue;

  // The text's keys join the queue: letters (either case), digits and spaces, which the name
  // entry can store; '\b' is Backspace and '\r' or '\n' is Enter. Anything else (a letter such
  // as ä, punctuation) is dropped, as the PC's keyboard has no key that types it.
  void add(std::string_view text);
  // Lets the key held go, or presses the next, when its time has come.
  void step(InputState& input, std::uint64_t now_us);
  // When step() next has something to do (kNothingDue: nothing is held or queued).
  std::uint64_t next_due_us() const;
  // Whatever was still to be typed is dropped, and the key held is up (the game stopped and
  // its keys were all let go).
  void clear();
  bool empty() const { return keys_.empty() && !holding_; }

 private:
  std::deque<PcKey> keys_;
  bool holding_ = false;             // the key pressed last is still down
  bool stepped_ = false;             // a key went down or up before
  std::uint64_t changed_at_us_ = 0;  // when it did
  PcKey held_;
};

// The key that types the character, or an unknown key: the same rule as add().
PcKey typed_key(char c);

}  // namespace quellix::common
