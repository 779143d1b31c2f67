// A recorded game played back: a scripted game with a capture, breaches, a level's end, the
// game over and a name typed into the table, recorded, replayed and replayed again from the
// replay's own recording. Every replay must show the same screens at the same machine times and
// leave the same SCORE.DAT, and none may touch the folder's own SCORE.DAT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_run.h"
#include "whole_game.h"

namespace quellix::testing {
namespace {

std::vector<std::string> replay_args(const std::string& file, const Script& script,
                                     const std::string& prefix) {
  std::vector<std::string> args{"--replay", file, "--out", prefix + "out"};
  for (const auto& [ms, name] : script.shots()) {
    args.insert(args.end(), {"--shot-at", std::to_string(ms), prefix + name});
  }
  return args;
}

TEST(EndToEnd, AReplayShowsTheRecordedGameAndLeavesItsHiScores) {
  E2eRun game;
  game.score_file(kWholeGameTable);
  const Script script = whole_game();
  write_file(game.dir() / "script.txt", script.text());
  const ProgramRun recorded =
      game.run_with({"--time", "10:00:00", "--record", "game.qrec", "script.txt"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;

  // The script played what it says: a level ended, the lives ran out at level 3, and the name
  // went into the table.
  const std::string scores = game.file("SCORE.DAT");
  EXPECT_EQ(game.reader().read(game.picture("entry.png"), 80, 20), "YOU MADE A HI-SCORE!!");
  EXPECT_EQ(game.reader().read(game.picture("entry.png"), 2, 0), "LEVEL: 3");
  EXPECT_NE(scores.find("\r\nACE;"), std::string::npos) << scores;
  EXPECT_FALSE(game.picture("capture.png").rgb == game.picture("across4.png").rgb);

  // The folder's SCORE.DAT now holds the new name; the replay starts from the recorded table
  // and must not touch this one.
  const ProgramRun replayed = game.run_with(replay_args("game.qrec", script, "r1-"));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(game.file("SCORE.DAT"), scores);
  EXPECT_EQ(game.file("r1-out/SCORE.DAT"), scores);
  for (const auto& [ms, name] : script.shots()) {
    EXPECT_TRUE(game.picture("r1-" + name).rgb == game.picture(name).rgb)
        << name << " at " << ms << " ms";
  }

  // A replay recorded in its turn is the same recording, and plays back the same again.
  auto again = replay_args("game.qrec", script, "r2-");
  again.insert(again.end(), {"--record", "again.qrec"});
  ASSERT_EQ(game.run_with(again).status, 0);
  EXPECT_TRUE(game.file("again.qrec") == game.file("game.qrec"));
  const ProgramRun third = game.run_with(replay_args("again.qrec", script, "r3-"));
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(game.file("r3-out/SCORE.DAT"), scores);
  for (const auto& [ms, name] : script.shots()) {
    EXPECT_TRUE(game.picture("r3-" + name).rgb == game.picture(name).rgb) << name;
  }
  EXPECT_EQ(game.file("SCORE.DAT"), scores);
}

// Without --out the final table is not kept anywhere, and the folder's own stays as it was.
TEST(EndToEnd, AReplayWithoutOutKeepsNoHiScores) {
  E2eRun game;
  game.score_file(kWholeGameTable);
  write_file(game.dir() / "script.txt", whole_game().text());
  ASSERT_EQ(game.run_with({"--record", "game.qrec", "script.txt"}).status, 0);
  game.score_file(kWholeGameTable);
  const ProgramRun run = game.run_with({"--replay", "game.qrec"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(game.file("SCORE.DAT"), kWholeGameTable);
}

}  // namespace
}  // namespace quellix::testing
