// The keyboard a host draws over the picture when the game waits for a name and the player has
// only a pad: the keys the name entry takes (digits, letters, Space, Backspace, Enter), moved
// over with the d-pad or the stick; A types the key chosen, B is Backspace, Start is Enter. What
// it types goes to the machine as the same key bytes a keyboard's keys make. The host draws it;
// this is its layout and its answer to the pad, the same in every host.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gamepad.h"
#include "pc_key.h"

namespace quellix::common {

struct KeyboardKey {
  std::string_view label;
  PcKey key;
};

class OnScreenKeyboard {
 public:
  // Moving over the keys: one key a press or a push of the stick past kStickPush; held, it
  // goes on after kRepeatDelayUs, one key every kMoveEveryUs.
  static constexpr double kStickPush = 0.5;
  static constexpr std::uint64_t kMoveEveryUs = 150000;

  static std::span<const std::span<const KeyboardKey>> rows();

  // The pad as it is now, step_us after the last step: the keys it typed.
  std::vector<PcKey> step(const PadReading& pad, std::uint64_t step_us);
  // What is held now is not pressed (the keyboard has just come up).
  void hold_back() { holding_back_ = true; }

  int row() const { return row_; }
  int column() const { return column_; }
  const KeyboardKey& chosen() const;

 private:
  void move(int dx, int dy);

  int row_ = 0;
  int column_ = 0;
  std::uint32_t held_ = 0;
  bool holding_back_ = true;
  int direction_ = -1;  // 0 up, 1 down, 2 left, 3 right, -1 none
  std::uint64_t direction_for_us_ = 0;
};

}  // namespace quellix::common
