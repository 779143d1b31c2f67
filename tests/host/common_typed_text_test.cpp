// Text typed on a phone against the machine itself: the key bytes its input tap sees, and when.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "input_seen.h"
#include "input_state.h"
#include "machine.h"
#include "typed_text.h"

namespace quellix::common {
namespace {

using Bytes = std::vector<std::uint8_t>;

class TypedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    before_ = pc::attach_input_tap(&seen_);
  }
  void TearDown() override { pc::attach_input_tap(before_); }
  // What the machine got by now_us, as a host's poll hands it over.
  Bytes step(std::uint64_t now_us) {
    typed_.step(input_, now_us);
    input_.deliver(now_us);
    return std::exchange(seen_.bytes, {});
  }
  // Every byte of the queue, stepping at each time the queue or the input asks for.
  Bytes type_all(std::uint64_t from_us) {
    Bytes all;
    std::uint64_t now = from_us;
    for (;;) {
      for (const std::uint8_t b : step(now)) all.push_back(b);
      const std::uint64_t due = std::min(typed_.next_due_us(), input_.next_due_us());
      if (due == TypedText::kNothingDue) return all;
      now = std::max(now + 1, due);
    }
  }

  testing::InputSeen seen_;
  pc::InputTap* before_ = nullptr;
  InputState input_;
  TypedText typed_;
};

TEST_F(TypedTextTest, AWordGoesOneKeyAtATimeEachHeldThenUpBeforeTheNext) {
  typed_.add("Bob");
  constexpr std::uint64_t kHold = TypedText::kHoldUs;
  constexpr std::uint64_t kGap = TypedText::kGapUs;
  EXPECT_EQ(step(1000), (Bytes{0x30})) << "B down, alone";
  EXPECT_EQ(step(1000 + kHold - 1), Bytes{}) << "held as a finger holds a key";
  EXPECT_EQ(step(1000 + kHold), (Bytes{0xB0}));
  EXPECT_EQ(step(1000 + kHold + kGap - 1), Bytes{}) << "up for a while before the next";
  EXPECT_EQ(step(1000 + kHold + kGap), (Bytes{0x18}));
  EXPECT_EQ(type_all(1000 + kHold + kGap + 1), (Bytes{0x98, 0x30, 0xB0}));
  EXPECT_TRUE(typed_.empty());
}

TEST_F(TypedTextTest, KeepsWhatTheNameEntryStoresAndTheEditingKeys) {
  typed_.add("a Z9\b\r\n");
  EXPECT_EQ(type_all(0), (Bytes{0x1E, 0x9E, 0x39, 0xB9, 0x2C, 0xAC, 0x0A, 0x8A, 0x0E, 0x8E, 0x1C,
                                0x9C, 0x1C, 0x9C}));
}

TEST_F(TypedTextTest, DropsWhatNoKeyOfThePcTypes) {
  // ä, ñ and ß in UTF-8, punctuation and a tab: nothing of them reaches the machine.
  typed_.add("\xC3\xA4\xC3\xB1\xC3\x9F.,-!?\t");
  EXPECT_TRUE(typed_.empty());
  EXPECT_EQ(typed_.next_due_us(), TypedText::kNothingDue);
  typed_.add("\xC3\xA4x\xC3\x9F");
  EXPECT_EQ(type_all(0), (Bytes{0x2D, 0xAD})) << "the x between them stays";
}

TEST_F(TypedTextTest, IsDueAtOnceThenAtEachChangeAndClearLetsTheKeyUp) {
  EXPECT_EQ(typed_.next_due_us(), TypedText::kNothingDue);
  typed_.add("ab");
  EXPECT_EQ(typed_.next_due_us(), 0u);
  step(5000);
  EXPECT_EQ(typed_.next_due_us(), 5000 + TypedText::kHoldUs);
  step(5000 + TypedText::kHoldUs);
  EXPECT_EQ(typed_.next_due_us(), 5000 + TypedText::kHoldUs + TypedText::kGapUs);
  step(5000 + TypedText::kHoldUs + TypedText::kGapUs);
  EXPECT_FALSE(typed_.empty()) << "B is held";
  // As a host does when the game stops: every key up, then the queue dropped.
  input_.drop_all();
  EXPECT_EQ(std::exchange(seen_.bytes, {}), (Bytes{0xB0}));
  typed_.clear();
  EXPECT_TRUE(typed_.empty());
  EXPECT_EQ(typed_.next_due_us(), TypedText::kNothingDue);
  EXPECT_EQ(step(1000000), Bytes{}) << "nothing more goes down or up";
}

}  // namespace
}  // namespace quellix::common
