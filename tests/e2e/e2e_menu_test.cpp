// The ESC menu through the headless host: its picture, its two screens, and quitting.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace quellix::testing {
namespace {

constexpr const char* kTable =
    "ONLY LOSERS CHEAT!;\r\n"
    "ACE;4321;\r\nBEA;3000;\r\nCY;2500;\r\nDEE;2000;\r\nEVE;1500;\r\n"
    "FLO;1000;\r\nGIL;800;\r\nHAL;600;\r\nIVY;400;\r\nJO;0;@";

// Into play, ESC for the menu, the information screen and back, the hi-score screen and back.
constexpr const char* kScript = R"(wait 500
click left
wait 500
shot play.png
tap esc
wait 300
shot menu.png
mouse 60 84
click left
wait 300
shot information.png
tap space
wait 300
shot back.png
mouse 60 68
click left
wait 300
shot hiscores.png
tap space
wait 300
shot still_hiscores.png
tap esc
wait 300
tap esc
wait 300
shot resumed.png
)";

TEST(EndToEnd, TheMenuAndItsScreens) {
  E2eRun game;
  game.score_file(kTable);
  const ProgramRun run = game.run(kScript, "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScreenReader& words = game.reader();

  // The menu stands over the field, its first item lit; the game stands still behind it.
  const Picture play = game.picture("play.png");
  const Picture menu = game.picture("menu.png");
  EXPECT_NE(menu.at(60, 36), play.at(60, 36));
  EXPECT_EQ(words.read(menu, 250, 0), words.read(game.picture("back.png"), 250, 0))
      << "the clock stands still while the menu is open";

  const Picture information = game.picture("information.png");
  EXPECT_EQ(words.read(information, 5, 61), "HOW TO GET LOTS OF POINTS:");
  EXPECT_EQ(words.read(information, 5, 79), "2) Use as little time as possibble.");
  EXPECT_EQ(words.read(information, 50, 170), "CLICK MOUSE / ESC TO CONTINUE");
  EXPECT_EQ(information.at(300, 150), game.background(300, 150)) << "the backdrop";

  // Space closed the information screen and put the menu back as it was.
  const Picture back = game.picture("back.png");
  for (int y = 27; y < 112; ++y)
    for (int x = 18; x <= 110; ++x)
      if (x < 55 || x > 70 || y < 80 || y > 90) {  // the mouse pointer moved here meanwhile
        ASSERT_EQ(back.at(x, y), menu.at(x, y)) << x << "," << y;
      }

  const Picture hiscores = game.picture("hiscores.png");
  EXPECT_EQ(words.read(hiscores, 110, 20), "HI-SCORES");
  EXPECT_EQ(words.read(hiscores, 70, 45), "1.");
  EXPECT_EQ(words.read(hiscores, 95, 45), "ACE");
  EXPECT_EQ(words.read(hiscores, 185, 45), "4321");
  EXPECT_EQ(words.read(hiscores, 70, 135), "10.");
  EXPECT_EQ(words.read(hiscores, 95, 135), "JO");
  EXPECT_EQ(words.read(hiscores, 185, 135), "0");
  // Space does not close the hi-score screen; ESC does, and a second ESC resumes the game.
  EXPECT_EQ(words.read(game.picture("still_hiscores.png"), 110, 20), "HI-SCORES");
  const Picture resumed = game.picture("resumed.png");
  EXPECT_EQ(words.read(resumed, 2, 0), "LEVEL: 1");
  EXPECT_EQ(resumed.at(60, 36), game.colour(0)) << "the menu is gone";
}

TEST(EndToEnd, QuitFromTheMenuEndsTheProgramCleanly) {
  E2eRun game;
  const std::string table = game.file("SCORE.DAT");
  // The script would go on for a minute; quitting ends the run long before that.
  const ProgramRun run = game.run(
      "wait 500\nclick left\nwait 300\ntap esc\nwait 300\nmouse 60 100\nclick left\n"
      "wait 60000\nshot never.png\n",
      "10:00:00");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(game.dir() / "never.png"));
  EXPECT_EQ(game.file("SCORE.DAT"), table);
}

}  // namespace
}  // namespace quellix::testing
