// The pad's steps reaching the machine, and at the name entry (a real one, from a headless game)
// the on-screen keyboard taking the pad over while the pad is the last thing used.
#include "gamepad_input.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dos.h"
#include "input_seen.h"
#include "machine.h"
#include "mouse_buttons.h"
#include "run_headless.h"
#include "screen_picture.h"

namespace quellix::common {
namespace {

namespace fs = std::filesystem;

const fs::path kHeadless = QUELLIX_HEADLESS;
const fs::path kDataDir = QUELLIX_DATA_DIR;
constexpr std::uint64_t kFrameUs = 10000;

// The name entry's screen, as the game drew it in a headless run, its lit pixels painted white
// and the rest black on the machine's own graphics screen.
class GamepadInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const quellix::testing::TempDir dir;
    quellix::testing::copy_game_data(kDataDir, dir.path());
    quellix::testing::write_file(dir / "SCORE.DAT",
                                 "ONLY LOSERS CHEAT!;\r\nP1;9;\r\nP2;8;\r\nP3;7;\r\nP4;6;\r\nP5;5;"
                                 "\r\nP6;4;\r\nP7;3;\r\nP8;2;\r\nP9;1;\r\nP10;0;@");
    quellix::testing::write_file(dir / "s.txt",
                                 "wait 500\nmouse 160 100\nclick left\nwait 125000\nshot e.png\n");
    const auto run = quellix::testing::run_program(kHeadless, {"s.txt"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    entry_ = new quellix::testing::Picture(*quellix::testing::read_png(dir / "e.png"));
  }
  static void TearDownTestSuite() { delete entry_; }

  void SetUp() override {
    ASSERT_NE(entry_, nullptr);
    pc::reset_machine();
    before_ = pc::attach_input_tap(&seen_);
  }
  void TearDown() override { pc::attach_input_tap(before_); }

  void show_entry(bool on) {
    pc::textmode(pc::kModeGraphics);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) pc::vga_ram[y * 320 + x] = on && entry_->at(x, y) != 0 ? 15 : 0;
  }
  // The pad held so for a frame, then let go for another; whether it asked for the Pause key.
  bool tap(const PadReading& held) {
    bool pause = step(held);
    pause |= step({});
    return pause;
  }
  bool step(const PadReading& pad) {
    now_ += kFrameUs;
    const bool pause = pad_.step(pad, kFrameUs, input_, now_);
    input_.deliver(now_);
    return pause;
  }
  std::vector<std::uint8_t> bytes() {
    input_.deliver(now_ + HeldKeys::kMinPressUs);
    return std::exchange(seen_.bytes, {});
  }

  static inline quellix::testing::Picture* entry_ = nullptr;
  testing::InputSeen seen_;
  pc::InputTap* before_ = nullptr;
  InputState input_;
  GamepadInput pad_;
  std::uint64_t now_ = 1000000;
};

TEST_F(GamepadInputTest, AtTheNameEntryThePadTypesOnTheKeyboard) {
  show_entry(true);
  input_.move_mouse({320, 100});
  step({});
  EXPECT_EQ(pad_.keyboard(), nullptr) << "up before the pad was used";
  tap({0, 0, 0, kPadDown});  // the pad used: the keyboard comes up, the press not a move
  ASSERT_NE(pad_.keyboard(), nullptr);
  tap({0, 0, 0, kPadDown});
  EXPECT_EQ(pad_.keyboard()->chosen().label, "Q");
  bytes();
  tap({0, 0, 0, kPadA});
  EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x10, 0x90})) << "Q, down and up";
  EXPECT_EQ(seen_.last_mouse().buttons, 0) << "A is not the left button here";
  tap({0, 0, 0, kPadB});
  EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x0E, 0x8E})) << "Backspace";
  tap({0, 0, 0, kPadStart});
  EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x1C, 0x9C})) << "Enter, not Esc";
  for (int i = 0; i < 20; ++i) step({1, 0, 0, 0});
  EXPECT_EQ(seen_.last_mouse().x, 320) << "the stick moved the cursor under the keyboard";
  EXPECT_TRUE(tap({0, 0, 0, kPadBack})) << "Back is still the Pause key";

  // The mouse moved: the keyboard goes; the pad touched again brings it back, and that touch
  // types nothing (Start here is neither Enter nor Esc).
  pad_.other_input_used();
  step({});
  EXPECT_EQ(pad_.keyboard(), nullptr);
  bytes();
  tap({0, 0, 0, kPadStart});
  EXPECT_NE(pad_.keyboard(), nullptr);
  EXPECT_EQ(bytes(), std::vector<std::uint8_t>{});
}

TEST_F(GamepadInputTest, OnAnyOtherScreenThePadIsTheMouseAndItsKeys) {
  show_entry(false);
  input_.move_mouse({320, 100});
  tap({0, 0, 0, kPadA});
  EXPECT_EQ(pad_.keyboard(), nullptr);
  for (int i = 0; i < 25; ++i) step({1, 0, 0, 0});
  EXPECT_EQ(seen_.last_mouse().x, 480) << "full tilt: 640 driver units a second";
  step({0, 0, 0, kPadA});
  EXPECT_EQ(seen_.last_mouse().buttons, MouseButtons::kLeft);
  step({0, 0, 0, kPadX});
  EXPECT_EQ(seen_.last_mouse().buttons & MouseButtons::kRight, MouseButtons::kRight);
  EXPECT_TRUE(pad_.played());
}

}  // namespace
}  // namespace quellix::common
