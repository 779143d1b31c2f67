// A whole game through the headless host: a capture, the clock running out, the game-over box,
// a name typed into the hi-score table, and the exact SCORE.DAT it leaves.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace quellix::testing {
namespace {

constexpr const char* kTable =
    "ONLY LOSERS CHEAT!;\r\n"
    "P1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;\r\n"
    "P6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;100;@";

// The capture of the capture run (309 points), then nothing until the level clock has run out.
constexpr const char* kScript = R"(wait 500
mouse 160 100
click left
mouse 68 98
click left
wait 125000
shot entry.png
type ace
tap enter
wait 300
shot game_over.png
click left
wait 500
shot new_game.png
)";

TEST(EndToEnd, AGamePlayedToItsEndEntersTheHiScoreTable) {
  E2eRun game;
  game.score_file(kTable);
  const ProgramRun run = game.run(kScript, "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;

  const Picture entry = game.picture("entry.png");
  EXPECT_EQ(game.reader().read(entry, 80, 20), "YOU MADE A HI-SCORE!!");
  // The new score stands in the eighth row, above the 300 it beat, waiting for a name.
  EXPECT_EQ(game.reader().read(entry, 185, 45 + 10 * 7), "309");
  EXPECT_EQ(game.reader().read(entry, 95, 45 + 10 * 7), "_");
  EXPECT_EQ(game.reader().read(entry, 95, 45 + 10 * 8), "P8");
  // The clock ran out: the time shows 0:0:0, and the breach that costs the last life wiped the
  // lives figure, which nothing draws again before the new game.
  EXPECT_EQ(game.reader().read(entry, 250, 0), "TIME: 0:0:0");
  EXPECT_EQ(game.reader().read(entry, 2, 8), "");
  EXPECT_EQ(game.reader().read(entry, 2, 0), "LEVEL: 1");

  EXPECT_EQ(game.file("SCORE.DAT"),
            "ONLY LOSERS CHEAT!;\r\n"
            "P1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;\r\n"
            "P6;500;\r\nP7;400;\r\nACE;309;\r\nP8;300;\r\nP9;200;@");

  const Picture over = game.picture("game_over.png");
  EXPECT_EQ(game.reader().read(over, 83, 120), "(CLICK MOUSE TO CONTINUE)");
  // The entry's panel is gone again: the playfield shows where it stood.
  EXPECT_EQ(game.reader().read(over, 80, 20), "");

  // After the click a new game begins at level 1, with two lives and no score.
  const Picture fresh = game.picture("new_game.png");
  EXPECT_EQ(game.reader().read(fresh, 130, 0), "SCORE: 0");
  EXPECT_EQ(game.reader().read(fresh, 2, 0), "LEVEL: 1");
  EXPECT_EQ(game.reader().read(fresh, 2, 8), "LIVES: 2");
  EXPECT_EQ(game.reader().read(fresh, 225, 190), "AREA: 0% of 75%");
}

TEST(EndToEnd, AScoreBelowTheTableLeavesSCOREDATAsItWas) {
  E2eRun game;
  const std::string table_before = game.file("SCORE.DAT");
  const ProgramRun run = game.run(
      "wait 500\nmouse 160 100\nclick left\nwait 125000\nshot game_over.png\nclick left\nwait "
      "300\n",
      "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture over = game.picture("game_over.png");
  EXPECT_EQ(game.reader().read(over, 83, 120), "(CLICK MOUSE TO CONTINUE)");
  EXPECT_EQ(game.file("SCORE.DAT"), table_before);
}

}  // namespace
}  // namespace quellix::testing
