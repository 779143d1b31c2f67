/*
 * Turns presses and releases at numbered positions into make and break bytes for the PC. Each
 * position keeps one entry with its key and press time until its break is sent or dropped. A
 * release that comes too early only marks the entry, so send_due() must be called as time passes,
 * and next_due_us() tells when.
 */
#include "held_keys.h"

#include <algorithm>

namespace quellix::common {

void HeldKeys::send(const ScanBytes& bytes) {
  for (std::uint8_t b : bytes) send_(b);
}

bool HeldKeys::held_elsewhere(Position position, PcKey key) const {
  // An entry that only waits for its break no longer counts as holding the key.
  for (const auto& [other, down] : down_)
    if (other != position && !down.released && down.key == key) return true;
  return false;
}

void HeldKeys::send_break(Position position, PcKey key) {
  if (!held_elsewhere(position, key)) send(break_bytes(key));
}

void HeldKeys::press(Position position, PcKey key, std::uint64_t now_us) {
  if (!key.known()) return;
  const auto it = down_.find(position);
  // Pressed again before the last break went out: that break goes first, so that every make
  // the PC sees is followed by its own break.
  if (it != down_.end() && it->second.released) send_break(position, it->second.key);
  down_[position] = {key, now_us, false};
  send(make_bytes(key));
}

void HeldKeys::repeat(Position position) {
  const auto it = down_.find(position);
  if (it != down_.end() && !it->second.released) send(repeat_bytes(it->second.key));
}

void HeldKeys::release(Position position, std::uint64_t now_us) {
  const auto it = down_.find(position);
  if (it == down_.end() || it->second.released) return;
  // Pressed at 100000 and released at 110000, the key stays down for the PC until the first
  // send_due() at 140000 or later.
  if (now_us - it->second.pressed_at_us < kMinPressUs) {
    it->second.released = true;
    return;
  }
  send_break(position, it->second.key);
  down_.erase(it);
}

void HeldKeys::send_due(std::uint64_t now_us) {
  for (auto it = down_.begin(); it != down_.end();) {
    if (it->second.released && now_us - it->second.pressed_at_us >= kMinPressUs) {
      send_break(it->first, it->second.key);
      it = down_.erase(it);
    } else {
      ++it;
    }
  }
}

std::uint64_t HeldKeys::next_due_us() const {
  std::uint64_t due = kNothingDue;
  for (const auto& [position, down] : down_)
    if (down.released) due = std::min(due, down.pressed_at_us + kMinPressUs);
  return due;
}

void HeldKeys::release_all() {
  // Breaks still waiting go out here too, without regard to kMinPressUs.
  for (const auto& [position, down] : down_) send(break_bytes(down.key));
  down_.clear();
}

}  // namespace quellix::common
