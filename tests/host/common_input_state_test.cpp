// The input state against the machine itself: what reaches it is what its input tap sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "input_seen.h"
#include "input_state.h"
#include "key_names.h"
#include "machine.h"

namespace quellix::common {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::MouseSeen;

// Everything sent to the machine lands in seen_ through the tap, and the tests compare it with
// what they asked of input_. Times are plain microsecond numbers passed in by hand, so no test
// waits on a real clock.
class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    // attach_input_tap hands back the tap it replaces. TearDown must put that one back, because
    // seen_ dies with the fixture and the machine would keep a dangling pointer.
    before_ = pc::attach_input_tap(&seen_);
  }
  void TearDown() override { pc::attach_input_tap(before_); }
  // Taking the bytes empties the list, so each expectation covers only what arrived since the last
  // call. mice() works the same way.
  Bytes bytes() { return std::exchange(seen_.bytes, {}); }
  std::vector<MouseSeen> mice() { return std::exchange(seen_.mice, {}); }

  testing::InputSeen seen_;
  pc::InputTap* before_ = nullptr;
  InputState input_;
  static constexpr std::uint64_t kMin = MouseButtons::kMinPressUs;
};

TEST_F(InputStateTest, KeysReachTheMachineAsTheyAreMadeAndTheirShortPressIsKept) {
  input_.press_key(7, key_named("up"), 1000);
  EXPECT_EQ(bytes(), (Bytes{0xE0, 0x48}));
  input_.release_key(7, 2000);
  input_.deliver(2000);
  EXPECT_EQ(bytes(), Bytes{}) << "released before the game could have seen it";
  // The minimum runs from the press at 1000, not from the release at 2000. The release repeats the
  // 0xE0 prefix and sets the top bit of the code: 0x48 becomes 0xC8.
  input_.deliver(1000 + HeldKeys::kMinPressUs);
  EXPECT_EQ(bytes(), (Bytes{0xE0, 0xC8}));
}

TEST_F(InputStateTest, DeliverTellsTheDriverTheButtonsAndThePlace) {
  input_.move_mouse({320, 100});
  input_.press_button(MouseButtons::kRight, 0);
  input_.deliver(10);
  input_.release_button(MouseButtons::kRight, 20);
  input_.deliver(30);
  input_.deliver(kMin);
  // Three deliveries give three reports, even when nothing changed between them. The release at 20
  // shows only in the last, once kMin has passed since the press at 0.
  EXPECT_EQ(mice(), (std::vector<MouseSeen>{{MouseButtons::kRight, 320, 100},
                                            {MouseButtons::kRight, 320, 100},
                                            {0, 320, 100}}));
}

TEST_F(InputStateTest, DroppingEverythingLetsGoOfKeysAndButtonsAtOnce) {
  input_.move_mouse({10, 20});
  input_.press_key(1, key_named("a"), 0);
  input_.press_key(2, key_named("rctrl"), 0);
  input_.press_button(MouseButtons::kLeft, 0);
  input_.deliver(5);
  bytes();
  mice();
  input_.drop_all();
  // The releases come 5 microseconds after delivery began, without waiting for either minimum, and
  // without another deliver.
  EXPECT_EQ(bytes(), (Bytes{0x9E, 0xE0, 0x9D}));
  EXPECT_EQ(mice(), (std::vector<MouseSeen>{{0, 10, 20}}));
  // Nothing is left to come up later.
  input_.release_key(1, kMin * 10);
  // A deliver still reports the mouse, with no buttons and the old place, but the late release of
  // key 1 sends no bytes.
  input_.deliver(kMin * 10);
  EXPECT_EQ(bytes(), Bytes{});
  EXPECT_EQ(mice(), (std::vector<MouseSeen>{{0, 10, 20}}));
}

// A host that sleeps until next_due_us() must not sleep past a release the machine is owed, nor
// wake for one that is not there.
TEST_F(InputStateTest, NextDueIsWhenDeliverHasSomethingWithoutNewInput) {
  EXPECT_EQ(input_.next_due_us(), InputState::kNothingDue);
  input_.press_key(1, key_named("a"), 1000);
  input_.press_button(MouseButtons::kLeft, 5000);
  EXPECT_EQ(input_.next_due_us(), InputState::kNothingDue) << "both still held";
  input_.release_button(MouseButtons::kLeft, 6000);
  input_.release_key(1, 7000);
  const std::uint64_t key_due = 1000 + HeldKeys::kMinPressUs;
  const std::uint64_t button_due = 5000 + kMin;
  ASSERT_EQ(input_.next_due_us(), std::min(key_due, button_due));
  // One microsecond early, nothing may come up. The lists are emptied next, so a release sent too
  // soon would be lost and the 0x9E expected at key_due would be missing.
  input_.deliver(key_due - 1);
  bytes();
  mice();
  input_.deliver(key_due);
  EXPECT_EQ(bytes(), (Bytes{0x9E}));
  // This needs key_due to be the earlier of the two: with the key up, only the button is still
  // owed.
  EXPECT_EQ(input_.next_due_us(), button_due);
  input_.deliver(button_due - 1);
  EXPECT_EQ(mice().back().buttons, MouseButtons::kLeft);
  input_.deliver(button_due);
  EXPECT_EQ(mice().back().buttons, 0);
  EXPECT_EQ(input_.next_due_us(), InputState::kNothingDue);
  // A press long enough already comes up at once: nothing is left waiting.
  input_.press_button(MouseButtons::kRight, 100000);
  // Held for exactly kMin counts as long enough, so the limit itself belongs to the long presses.
  input_.release_button(MouseButtons::kRight, 100000 + kMin);
  EXPECT_EQ(input_.next_due_us(), InputState::kNothingDue);
}

}  // namespace
}  // namespace quellix::common
