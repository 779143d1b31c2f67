// The on-screen keyboard's answer to the pad: moving over its keys and what each button types.
#include "onscreen_keyboard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "key_names.h"

namespace quellix::common {
namespace {

// One step stands for 10 ms, so the frame counts below are times: 40 frames are 400 ms.
constexpr std::uint64_t kFrameUs = 10000;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { keyboard_.step({}, kFrameUs); }  // it came up with nothing held
  // A button pressed for a frame and let go: what it typed.
  std::vector<PcKey> tap(std::uint32_t button) {
    // Typing happens on the frame of the press, so that step's result is the one kept. The empty
    // step after it lets the button go; without it, a second tap of the same button would look
    // like a hold.
    std::vector<PcKey> typed = keyboard_.step({0, 0, 0, button}, kFrameUs);
    keyboard_.step({}, kFrameUs);
    return typed;
  }
  std::string chosen() const { return std::string(keyboard_.chosen().label); }
  OnScreenKeyboard keyboard_;
};

TEST_F(KeyboardTest, TheDpadMovesAKeyAPressAndWrapsAroundTheRows) {
  EXPECT_EQ(chosen(), "1");
  tap(kPadRight);
  EXPECT_EQ(chosen(), "2");
  tap(kPadDown);
  EXPECT_EQ(chosen(), "W");
  // From W the two presses go through S to X.
  tap(kPadDown);
  tap(kPadDown);
  EXPECT_EQ(chosen(), "X");
  tap(kPadDown);  // the last row's three wide keys: the one below
  EXPECT_EQ(chosen(), "SPACE");
  // The first press lands on BACK, the second on ENTER.
  tap(kPadRight);
  tap(kPadRight);
  EXPECT_EQ(chosen(), "ENTER");
  tap(kPadRight);
  EXPECT_EQ(chosen(), "SPACE") << "round the row's end";
  tap(kPadDown);
  EXPECT_EQ(chosen(), "2") << "round the bottom, under the middle of the wide key";
  tap(kPadLeft);
  // From 2 the first press reaches 1, and the second goes round to the other end of the row.
  tap(kPadLeft);
  EXPECT_EQ(chosen(), "0") << "round the row's start";
  tap(kPadUp);
  EXPECT_EQ(chosen(), "ENTER");
}

TEST_F(KeyboardTest, TheStickPushedFarMovesAndHeldRepeats) {
  keyboard_.step({0.3, 0, 0, 0}, kFrameUs);
  EXPECT_EQ(chosen(), "1") << "a small push is not a move";
  // The stick leans slightly down as well, but the larger axis decides: the choice goes right to
  // 2, not down a row.
  keyboard_.step({0.8, 0.1, 0, 0}, kFrameUs);
  EXPECT_EQ(chosen(), "2");
  // Held: nothing more until the delay, then a key every kMoveEveryUs.
  for (int i = 0; i < 39; ++i) keyboard_.step({0.8, 0.1, 0, 0}, kFrameUs);
  // 39 frames after the move make 390 ms, still short of the delay. The next frame completes 400
  // ms and brings the first repeat.
  EXPECT_EQ(chosen(), "2");
  keyboard_.step({0.8, 0.1, 0, 0}, kFrameUs);
  EXPECT_EQ(chosen(), "3");
  for (int i = 0; i < 15; ++i) keyboard_.step({0.8, 0.1, 0, 0}, kFrameUs);
  // 15 more frames, 150 ms, bring exactly one more key.
  EXPECT_EQ(chosen(), "4");
  // Centring the stick ends the repeat, so the push down that follows counts as a new move and
  // acts at once, from 4 to R.
  keyboard_.step({}, kFrameUs);
  keyboard_.step({0, 0.9, 0, 0}, kFrameUs);
  EXPECT_EQ(chosen(), "R");
}

TEST_F(KeyboardTest, ATypesTheKeyChosenBIsBackspaceAndStartIsEnter) {
  tap(kPadDown);
  tap(kPadDown);  // A
  // Two rows down from 1, by way of Q, is A.
  EXPECT_EQ(tap(kPadA), std::vector<PcKey>{key_named("a")});
  EXPECT_EQ(tap(kPadB), std::vector<PcKey>{key_named("backspace")});
  EXPECT_EQ(tap(kPadStart), std::vector<PcKey>{key_named("enter")});
  EXPECT_EQ(tap(kPadX), std::vector<PcKey>{});
  EXPECT_EQ(tap(kPadBack), std::vector<PcKey>{}) << "Back stays the window's Pause";
  // Held, A types once.
  keyboard_.step({0, 0, 0, kPadA}, kFrameUs);
  // Only the change from up to down types; this second frame with A still down gives an empty
  // list.
  EXPECT_EQ(keyboard_.step({0, 0, 0, kPadA}, kFrameUs), std::vector<PcKey>{});
}

// Uses no fixture, since SetUp's empty step would already have told the keyboard that nothing was
// held.
TEST(OnScreenKeyboard, AButtonHeldAsItComesUpTypesNothing) {
  OnScreenKeyboard keyboard;
  EXPECT_EQ(keyboard.step({0, 0, 0, kPadA | kPadRight}, kFrameUs), std::vector<PcKey>{});
  EXPECT_EQ(keyboard.step({0, 0, 0, kPadA | kPadRight}, kFrameUs), std::vector<PcKey>{});
  EXPECT_EQ(std::string(keyboard.chosen().label), "1") << "the held direction moved";
  // Once a step has seen the buttons up, the same direction counts as a press again.
  keyboard.step({}, kFrameUs);
  keyboard.step({0, 0, 0, kPadRight}, kFrameUs);
  EXPECT_EQ(std::string(keyboard.chosen().label), "2");
}

TEST(OnScreenKeyboard, ItHasEveryKeyTheNameEntryTakesAndNoOther) {
  std::string labels;
  for (const auto row : OnScreenKeyboard::rows())
    for (const KeyboardKey& k : row) {
      labels += std::string(k.label) + " ";
      if (k.label.size() == 1) {
        // Labels are capitals while key names are lower case, so Q is looked up as "q". The three
        // wide keys have longer labels and skip this lookup; only their labels are checked.
        const NamedKey* named =
            find_key(std::string(1, static_cast<char>(std::tolower(k.label[0]))));
        ASSERT_NE(named, nullptr) << k.label;
        EXPECT_EQ(k.key, named->key) << k.label;
      }
    }
  // The labels are joined in row order, so a missing, extra or moved key changes the string.
  EXPECT_EQ(labels,
            "1 2 3 4 5 6 7 8 9 0 Q W E R T Y U I O P A S D F G H J K L Z X C V B N M SPACE BACK "
            "ENTER ");
}

}  // namespace
}  // namespace quellix::common
