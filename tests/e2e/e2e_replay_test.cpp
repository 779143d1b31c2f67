// A recorded game played back: a scripted game with a capture, breaches, a level's end, the
// game over and a name typed into the table, recorded, replayed and replayed again from the
// replay's own recording. Every replay must show the same screens at the same machine times and
// leave the same SCORE.DAT, and none may touch the folder's own SCORE.DAT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_run.h"

namespace quellix::testing {
namespace {

constexpr const char* kTable =
    "ONLY LOSERS CHEAT!;\r\n"
    "P1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;\r\n"
    "P6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;100;@";

// A script written alongside the machine time each of its lines reaches, so that the replay can
// be asked for pictures at the moments the script took them.
class Script {
 public:
  void line(const std::string& text, std::uint64_t takes_ms = 0) {
    text_ += text + "\n";
    ms_ += takes_ms;
  }
  void wait(std::uint64_t ms) { line("wait " + std::to_string(ms), ms); }
  void click(const std::string& button) { line("click " + button, 100); }
  void wall_at(int x, int y, std::uint64_t then_ms) {
    line("mouse " + std::to_string(x) + " " + std::to_string(y));
    click("left");
    wait(then_ms);
  }
  void shot(const std::string& name) {
    line("shot " + name);
    shots_.push_back({ms_, name});
  }

  const std::string& text() const { return text_; }
  const std::vector<std::pair<std::uint64_t, std::string>>& shots() const { return shots_; }

 private:
  std::string text_;
  std::uint64_t ms_ = 0;
  std::vector<std::pair<std::uint64_t, std::string>> shots_;
};

// Through the title, a skip to level 2 (ten lives), vertical walls across the field, then
// horizontal ones through the strips the balls are in: captures and breaches, the level's end
// (the next click leaves its box), and at level 3 the lives run out into the name entry.
Script whole_game() {
  Script s;
  s.wait(500);
  s.line("mouse 160 100");
  s.click("left");
  s.wait(300);
  s.line("tap 1", 100);
  s.wait(500);
  s.wall_at(68, 98, 2500);
  s.shot("capture.png");
  int n = 0;
  for (int x : {90, 110, 130, 150, 170, 190, 210, 230, 250, 270, 290, 305}) {
    s.wall_at(x, 100, 2000);
    if (++n % 4 == 0) s.shot("across" + std::to_string(n) + ".png");
  }
  s.click("right");
  n = 0;
  for (int x : {35, 100})
    for (int y : {40, 70, 100, 130, 160, 185, 25}) {
      if (n == 12) break;
      s.wall_at(x, y, 1500);
      s.shot("down" + std::to_string(++n) + ".png");
    }
  s.wait(1000);
  s.shot("entry.png");
  s.line("type ace", 300);
  s.line("tap enter", 100);
  s.wait(300);
  s.shot("over.png");
  return s;
}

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
  game.score_file(kTable);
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
  game.score_file(kTable);
  write_file(game.dir() / "script.txt", whole_game().text());
  ASSERT_EQ(game.run_with({"--record", "game.qrec", "script.txt"}).status, 0);
  game.score_file(kTable);
  const ProgramRun run = game.run_with({"--replay", "game.qrec"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(game.file("SCORE.DAT"), kTable);
}

}  // namespace
}  // namespace quellix::testing
