// The title screen, through the headless host: its texts, its stars, and the inputs that leave it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "colour.h"
#include "e2e_run.h"

namespace quellix::testing {
namespace {

TEST(EndToEnd, TheTitleScreenShowsItsTextsUnderTheDriftingStars) {
  E2eRun game;
  const ProgramRun run = game.run("wait 3000\nshot title.png\n", "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  // The notice's last line ends on the terminal once the screen changes mode.
  EXPECT_EQ(
      run.out,
      "\nQuellix by Ansel Mirrow\nProgram will adjust your mouse, please \nmove it a little.\n");
  const Picture title = game.picture("title.png");
  const ScreenReader& words = game.reader();
  EXPECT_EQ(words.read(title, 140, 10), "Quellix");
  EXPECT_EQ(words.read(title, 117, 17), "------------------");
  EXPECT_EQ(words.read(title, 117, 24), "by Ansel Mirrow");
  EXPECT_EQ(words.read(title, 50, 40, 60), "Use LEFT mouse button to activate wall,");
  EXPECT_EQ(words.read(title, 50, 47, 60), "and RIGHT mouse button to switch direction.");
  EXPECT_EQ(words.read(title, 50, 60, 60), "Press ESC to access the game menu.");
  EXPECT_EQ(words.read(title, 110, 100), "HAVE FUN!!! -Semo");
  // The apostrophe has no glyph and takes no room.
  EXPECT_EQ(words.read(title, 10, 130, 70),
            "NOTE: This game requires a mouse. If you dont have a mouse,");
  EXPECT_EQ(words.read(title, 10, 137, 70),
            "I suggest you go to your local computer store and get one!!");
  EXPECT_EQ(words.read(title, 70, 170), "(CLICK ANYTHING TO CONTINUE)");

  // The stars drift in the ten greys of palette entries 220 to 229, and only over black: the
  // texts above read whole although stars have crossed them for three seconds.
  auto is_star = [](std::uint32_t c) {
    for (unsigned v = 5; v <= 32; v += 3)
      if (c == pc::eight_bit(v) * 0x010101u) return true;
    return false;
  };
  int stars = 0;
  for (std::uint32_t c : title.rgb) stars += is_star(c);
  EXPECT_GT(stars, 25);
}

TEST(EndToEnd, AButtonHeldFromTheStartKeepsTheNoticeUntilItIsReleased) {
  E2eRun game;
  const ProgramRun run = game.run(
      "press left\nwait 1000\nshot held.png\nrelease left\nwait 500\nshot title.png\n", "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  // The notice stands in the console's 8 x 8 text on rows 1 to 3, in white.
  const Picture held = game.picture("held.png");
  int white = 0;
  for (int y = 8; y < 32; ++y)
    for (int x = 0; x < 320; ++x) white += held.at(x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 200);
  EXPECT_EQ(game.reader().read(held, 70, 170), "");
  // Released, the title screen comes, and the notice is gone.
  const Picture title = game.picture("title.png");
  EXPECT_EQ(game.reader().read(title, 70, 170), "(CLICK ANYTHING TO CONTINUE)");
  int white_after = 0;
  for (int y = 8; y < 32; ++y)
    for (int x = 0; x < 320; ++x) white_after += title.at(x, y) == 0xFFFFFFu;
  EXPECT_LT(white_after, white / 4);
}

struct LeaveCase {
  const char* label;
  const char* input;
  bool leaves;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.label; }

class TitleInput : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TitleInput, OnlyEscSpaceEnterAndTheLeftButtonLeaveTheTitle) {
  E2eRun game;
  const ProgramRun run = game.run(
      std::string("wait 500\n") + GetParam().input + "\nwait 500\nshot after.png\n", "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture after = game.picture("after.png");
  const bool in_play = game.reader().read(after, 2, 0) == "LEVEL: 1";
  EXPECT_EQ(in_play, GetParam().leaves);
  EXPECT_EQ(game.reader().read(after, 70, 170) == "(CLICK ANYTHING TO CONTINUE)",
            !GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TitleInput,
    ::testing::Values(LeaveCase{"Esc", "tap esc", true}, LeaveCase{"Space", "tap space", true},
                      LeaveCase{"Enter", "tap enter", true},
                      LeaveCase{"KeypadEnter", "tap kp_enter", true},
                      LeaveCase{"LeftButton", "click left", true},
                      LeaveCase{"RightButton", "click right", false},
                      LeaveCase{"LetterKey", "tap a", false}, LeaveCase{"DigitOne", "tap 1", false},
                      LeaveCase{"HeldEscWaitsForItsRelease", "keydown esc", false},
                      LeaveCase{"HeldLeftButtonWaitsForItsRelease", "press left", false}),
    [](const auto& c) { return c.param.label; });

TEST(EndToEnd, EscHeldOnTheTitleLeavesItOnReleaseWithoutOpeningTheMenu) {
  E2eRun game;
  const ProgramRun run = game.run(
      "wait 500\nkeydown esc\nwait 1000\nkeyup esc\nwait 500\nshot after.png\n", "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture after = game.picture("after.png");
  EXPECT_EQ(game.reader().read(after, 2, 0), "LEVEL: 1");
  // The menu's first item would stand at (20, 30); the field there is the open playfield.
  EXPECT_EQ(after.at(60, 36), 0u);
}

}  // namespace
}  // namespace quellix::testing
