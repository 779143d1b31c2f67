/*
 * Keeps the buttons as bit masks, with the time each one was pressed. An early release moves the
 * bit from held_ to lingering_. state() reports both masks and is also what drops a lingering bit
 * once its time is up.
 */
#include "mouse_buttons.h"

#include <algorithm>
#include <initializer_list>

namespace quellix::common {

int MouseButtons::index(std::uint16_t bit) { return bit == kLeft ? 0 : bit == kRight ? 1 : 2; }

// A merged press keeps the first one's time: down at 0, up at 10000, down at 20000, up at 45000
// shows the last release at once.
void MouseButtons::press(std::uint16_t bit, std::uint64_t now_us) {
  // A press while the previous one still lingers merges with it: the game could not have seen
  // the gap between them anyway.
  if (!((held_ | lingering_) & bit)) pressed_at_[index(bit)] = now_us;
  held_ |= bit;
  lingering_ &= static_cast<std::uint16_t>(~bit);
  lost_press_ &= static_cast<std::uint16_t>(~bit);
}

void MouseButtons::release(std::uint16_t bit, std::uint64_t now_us) {
  // The missing press is made up now, and the code below releases it in the same call, so it
  // lingers for the full kMinPressUs.
  if (!(held_ & bit) && (lost_press_ & bit)) {
    lost_press_ &= static_cast<std::uint16_t>(~bit);
    press(bit, now_us);
  }
  if (!(held_ & bit)) return;
  held_ &= static_cast<std::uint16_t>(~bit);
  if (now_us - pressed_at_[index(bit)] < kMinPressUs) lingering_ |= bit;
}

void MouseButtons::clear() {
  held_ = 0;
  lingering_ = 0;
}

void MouseButtons::take_state(std::uint16_t window_down, std::uint16_t really_down,
                              std::uint64_t now_us) {
  for (std::uint16_t bit : {kLeft, kRight, kMiddle}) {
    if (!(window_down & bit)) continue;
    if (really_down & bit) {
      press(bit, now_us);
    } else {
      lost_press_ |= bit;
    }
  }
}

std::uint16_t MouseButtons::state(std::uint64_t now_us) {
  for (std::uint16_t bit : {kLeft, kRight, kMiddle}) {
    if ((lingering_ & bit) && now_us - pressed_at_[index(bit)] >= kMinPressUs)
      lingering_ &= static_cast<std::uint16_t>(~bit);
  }
  return held_ | lingering_;
}

std::uint64_t MouseButtons::next_due_us() const {
  // An expired bit still counts until state() drops it, so the time given may already be past.
  std::uint64_t due = kNothingDue;
  for (std::uint16_t bit : {kLeft, kRight, kMiddle})
    if (lingering_ & bit) due = std::min(due, pressed_at_[index(bit)] + kMinPressUs);
  return due;
}

}  // namespace quellix::common
