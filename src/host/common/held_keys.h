// The keys the PC was told are down, and their releases.
//
// The game does not queue keys: its keyboard handler marks a key down on the make code and up
// on the break code, and the game looks at those marks once a frame. A key tapped faster than a
// frame, as tools and some keyboards do, would come and go unseen, so a break is sent no sooner
// than kMinPressUs of machine time after its make.
//
// A layout may put one PC key under two keys of the player's keyboard (on AZERTY, the comma key
// and the M key both stand for the PC's M): the PC's key is down while either is held, and its
// break goes out only when the last of them comes up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "pc_key.h"

namespace quellix::common {

class HeldKeys {
 public:
  static constexpr std::uint64_t kMinPressUs = 40000;
  static constexpr std::uint64_t kNothingDue = UINT64_MAX;
  // Where the bytes go: the keyboard controller, one byte at a time.
  using Send = std::function<void(std::uint8_t)>;
  // A physical key as the host names it (a scancode, a position in a table): whatever the
  // host reads, the same key gets the same number while it is held.
  using Position = int;

  explicit HeldKeys(Send send) : send_(std::move(send)) {}

  // The key at this position went down and is key to the PC (remembered, so that its release
  // matches its press even if the layout changes while it is held).
  void press(Position position, PcKey key, std::uint64_t now_us);
  // The key's automatic repeat; nothing if its press never reached the PC.
  void repeat(Position position);
  // The key came up: its break code now, or when its press is old enough.
  void release(Position position, std::uint64_t now_us);
  // Sends the breaks whose time has come.
  void send_due(std::uint64_t now_us);
  // When the earliest break that waits for its time is due (kNothingDue: none waits).
  std::uint64_t next_due_us() const;
  // Every key up at once (the window lost the keyboard).
  void release_all();

 private:
  struct Down {
    PcKey key;
    std::uint64_t pressed_at_us;
    bool released;  // up already, its break waits for kMinPressUs
  };
  void send(const ScanBytes& bytes);
  // Whether another key of the player's keyboard still holds the same PC key down.
  bool held_elsewhere(Position position, PcKey key) const;
  void send_break(Position position, PcKey key);

  Send send_;
  std::map<Position, Down> down_;
};

}  // namespace quellix::common
