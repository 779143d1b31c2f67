/*
 * Lays out the keys in rows of unequal length and turns pad readings into typed keys. Each step
 * compares the reading with the buttons and direction kept from the last one, so a held button
 * types once while a held direction repeats. After hold_back() the next step only records what is
 * held, and typing starts from there. The choice of row and column outlives the keyboard's coming
 * and going.
 */
#include "onscreen_keyboard.h"

#include <algorithm>
#include <cmath>

#include "key_names.h"

namespace quellix::common {

namespace {

constexpr KeyboardKey kDigits[] = {
    {"1", key_named("1")}, {"2", key_named("2")}, {"3", key_named("3")}, {"4", key_named("4")},
    {"5", key_named("5")}, {"6", key_named("6")}, {"7", key_named("7")}, {"8", key_named("8")},
    {"9", key_named("9")}, {"0", key_named("0")},
};
constexpr KeyboardKey kTop[] = {
    {"Q", key_named("q")}, {"W", key_named("w")}, {"E", key_named("e")}, {"R", key_named("r")},
    {"T", key_named("t")}, {"Y", key_named("y")}, {"U", key_named("u")}, {"I", key_named("i")},
    {"O", key_named("o")}, {"P", key_named("p")},
};
constexpr KeyboardKey kMiddle[] = {
    {"A", key_named("a")}, {"S", key_named("s")}, {"D", key_named("d")},
    {"F", key_named("f")}, {"G", key_named("g")}, {"H", key_named("h")},
    {"J", key_named("j")}, {"K", key_named("k")}, {"L", key_named("l")},
};
constexpr KeyboardKey kBottom[] = {
    {"Z", key_named("z")}, {"X", key_named("x")}, {"C", key_named("c")}, {"V", key_named("v")},
    {"B", key_named("b")}, {"N", key_named("n")}, {"M", key_named("m")},
};
constexpr KeyboardKey kLast[] = {
    {"SPACE", key_named("space")},
    {"BACK", key_named("backspace")},
    {"ENTER", key_named("enter")},
};
constexpr std::span<const KeyboardKey> kRows[] = {kDigits, kTop, kMiddle, kBottom, kLast};

constexpr PcKey kBackspace = key_named("backspace");
constexpr PcKey kEnter = key_named("enter");

// The direction the d-pad or the stick points, -1 none; the d-pad first.
int direction_of(const PadReading& pad) {
  if (pad.buttons & kPadUp) return 0;
  if (pad.buttons & kPadDown) return 1;
  if (pad.buttons & kPadLeft) return 2;
  if (pad.buttons & kPadRight) return 3;
  const double push = OnScreenKeyboard::kStickPush;
  // On a tie the vertical axis wins: a stick at (0.6, 0.6) points down.
  if (std::abs(pad.stick_y) >= std::abs(pad.stick_x)) {
    if (pad.stick_y <= -push) return 0;
    if (pad.stick_y >= push) return 1;
  } else {
    if (pad.stick_x <= -push) return 2;
    if (pad.stick_x >= push) return 3;
  }
  return -1;
}

}  // namespace

std::span<const std::span<const KeyboardKey>> OnScreenKeyboard::rows() { return kRows; }

const KeyboardKey& OnScreenKeyboard::chosen() const {
  return kRows[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
}

void OnScreenKeyboard::move(int dx, int dy) {
  const int rows_count = static_cast<int>(std::size(kRows));
  const auto width = [](int row) { return static_cast<int>(kRows[row].size()); };
  if (dy != 0) {
    // The same place across, on a row of another length.
    const int from = width(row_);
    // Adding rows_count keeps the remainder from going negative: up from row 0 gives (0 - 1 + 5) %
    // 5 = 4, the last row.
    row_ = (row_ + dy + rows_count) % rows_count;
    // The middle of the old key is scaled to the new row. From V, column 3 of 7, down to the row
    // of 3: 7 * 3 / 14 = 1, which is BACK.
    column_ = std::min(width(row_) - 1, (2 * column_ + 1) * width(row_) / (2 * from));
  }
  if (dx != 0) column_ = (column_ + dx + width(row_)) % width(row_);
}

std::vector<PcKey> OnScreenKeyboard::step(const PadReading& pad, std::uint64_t step_us) {
  std::vector<PcKey> typed;
  // Only buttons that were up at the last step count as pressed.
  const std::uint32_t pressed = holding_back_ ? 0 : pad.buttons & ~held_;
  const int direction = direction_of(pad);
  if (holding_back_) {
    // A direction held as the keyboard comes up is no push: only a held one's repeats.
    direction_ = direction;
    direction_for_us_ = 0;
  }
  holding_back_ = false;
  held_ = pad.buttons;

  int moves = 0;
  if (direction != direction_) {
    direction_ = direction;
    direction_for_us_ = 0;
    // One move for a new direction, none when the pad lets go.
    moves = direction >= 0;
  } else if (direction >= 0) {
    // How many repeats are due after a direction was held for us. The difference between two such
    // counts gives this step's moves, so a long step loses none: from 0 to kRepeatDelayUs + 300000
    // it makes 3.
    const auto count_by = [](std::uint64_t us) -> std::uint64_t {
      return us < kRepeatDelayUs ? 0 : (us - kRepeatDelayUs) / kMoveEveryUs + 1;
    };
    moves = static_cast<int>(count_by(direction_for_us_ + step_us) - count_by(direction_for_us_));
    direction_for_us_ += step_us;
  }
  constexpr int kDx[] = {0, 0, -1, 1};
  constexpr int kDy[] = {-1, 1, 0, 0};
  // With no direction moves is 0, so the tables are never read at -1.
  for (int i = 0; i < moves; ++i) move(kDx[direction], kDy[direction]);

  // The moves come first, so A pressed in the same step as a direction types the key moved to.
  if (pressed & kPadA) typed.push_back(chosen().key);
  if (pressed & kPadB) typed.push_back(kBackspace);
  if (pressed & kPadStart) typed.push_back(kEnter);
  return typed;
}

}  // namespace quellix::common
