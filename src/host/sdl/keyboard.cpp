/*
 * Sends the PC make, repeat and break bytes while down_ tracks the pressed scancodes. A release
 * sooner than kMinPressUs after its press is only marked, and its break goes out later from
 * send_due(), which therefore has to be called regularly.
 */
#include "keyboard.h"

namespace quellix::sdl {

void Keyboard::send(const ScanBytes& bytes) {
  for (std::uint8_t b : bytes) send_(b);
}

// Two scancodes can give one PC key; its break waits until the last of them is up.
bool Keyboard::held_elsewhere(SDL_Scancode scancode, PcKey key) const {
  for (const auto& [other, down] : down_)
    if (other != scancode && !down.released && down.key == key) return true;
  return false;
}

void Keyboard::send_break(SDL_Scancode scancode, PcKey key) {
  if (!held_elsewhere(scancode, key)) send(break_bytes(key));
}

void Keyboard::press(SDL_Scancode scancode, PcKey key, std::uint64_t now_us) {
  if (!key.known()) return;
  const auto it = down_.find(scancode);
  // Pressed again before the last break went out: that break goes first, so that every make
  // the PC sees is followed by its own break.
  if (it != down_.end() && it->second.released) send_break(scancode, it->second.key);
  down_[scancode] = {key, now_us, false};
  send(make_bytes(key));
}

void Keyboard::repeat(SDL_Scancode scancode) {
  const auto it = down_.find(scancode);
  if (it != down_.end() && !it->second.released) send(repeat_bytes(it->second.key));
}

void Keyboard::release(SDL_Scancode scancode, std::uint64_t now_us) {
  const auto it = down_.find(scancode);
  // No entry means the press had no known key or release_all() has already cleared it, so no break
  // is owed.
  if (it == down_.end() || it->second.released) return;
  if (now_us - it->second.pressed_at_us < kMinPressUs) {
    it->second.released = true;
    return;
  }
  send_break(scancode, it->second.key);
  down_.erase(it);
}

void Keyboard::send_due(std::uint64_t now_us) {
  for (auto it = down_.begin(); it != down_.end();) {
    if (it->second.released && now_us - it->second.pressed_at_us >= kMinPressUs) {
      send_break(it->first, it->second.key);
      it = down_.erase(it);
    } else {
      ++it;
    }
  }
}

void Keyboard::release_all() {
  // Includes keys already marked released, whose breaks are still owed.
  for (const auto& [scancode, down] : down_) send(break_bytes(down.key));
  down_.clear();
}

}  // namespace quellix::sdl
