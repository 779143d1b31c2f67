#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "hiscore_recordings.h"
#include "recording_list.h"
#include "recordings.h"
#include "run_headless.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

// A SCORE.DAT as the game writes it, of up to ten "NAME;SCORE" rows (the rest empty).
std::string table(const std::vector<std::pair<std::string, unsigned>>& rows) {
  std::string text = "ONLY LOSERS CHEAT!;\r\n";
  for (std::size_t i = 0; i < 10; ++i) {
    if (i < rows.size())
      text += rows[i].first + ";" + std::to_string(rows[i].second) + ";";
    else
      text += ";0;";
    text += i == 9 ? "@" : "\r\n";
  }
  return text;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HiscoreRecordings, TheTableIsReadAsTheGameReadsIt) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::vector<TableEntry>> rows;  // the first rows; the rest empty
  };
  auto rows = [](std::vector<TableEntry> first) {
    first.resize(10);
    return std::optional(first);
  };
  const Case cases[] = {
      {"as the game writes it", table({{"ANSEL", 4294967295u}, {"ME", 5}}),
       rows({{"ANSEL", 4294967295u}, {"ME", 5}})},
      {"bare line feeds, any header", "any;\nA B;12;\nC;x7;\n;0;@", rows({{"A B", 12}, {"C", 0}})},
      {"more than ten rows", table({}).substr(0, table({}).size() - 1) + "\r\nEXTRA;9;@", rows({})},
      {"no @", "H;\r\nA;1;\r\n", std::nullopt},
      {"a header without its ;", "ONLY LOSERS CHEAT!", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_score_table(c.bytes), c.rows);
  }
}

TEST(HiscoreRecordings, NamesHoldPlaceScoreAndAFileSafeName) {
  EXPECT_EQ(hiscore_file_name(1, {"ANSEL", 12345}), "01_12345_ANSEL.qrec");
  EXPECT_EQ(hiscore_file_name(10, {"ANSEL MIRROW", 0}), "10_0_ANSEL_MIRROW.qrec");
  EXPECT_EQ(hiscore_file_name(2, {"(anom)", 7}), "02_7__anom_.qrec");
  EXPECT_EQ(hiscore_file_name(3, {"../../x", 7}), "03_7_______x.qrec");
  EXPECT_EQ(hiscore_file_name(4, {"", 7}), "04_7__.qrec");
}

std::tm at_hour(int hour) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 1 + hour / 24;
  t.tm_hour = hour % 24;
  return t;
}

// A game of the desktop as its recordings see it: made, kept among the newest, and the table
// brought in line with what it left.
fs::path play(const fs::path& folder, int hour, const std::string& before,
              const std::string& after) {
  NewRecording file(folder, at_hour(hour));
  testing::write_file(file.file(), "game " + std::to_string(hour));
  const fs::path kept = file.keep();
  keep_hiscore_recordings(folder, before, after, kept);
  return kept;
}

TEST(HiscoreRecordings, ATableGamesRecordingStaysWhileItsEntryDoesAndGoesWithIt) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  const fs::path hiscores = folder / kHiscoresFolder;
  const std::string start = table({{"P1", 1000}, {"P2", 900}, {"P3", 800}});
  // The player's own file there is not ours to touch.
  fs::create_directories(hiscores);
  testing::write_file(hiscores / "best ever.qrec", "mine");

  // A game enters the table in the third place.
  const std::string entered = table({{"P1", 1000}, {"P2", 900}, {"ME", 850}, {"P3", 800}});
  const fs::path game = play(folder, 0, start, entered);
  EXPECT_EQ(testing::read_file(hiscores / "03_850_ME.qrec"), "game 0");

  // Twenty-five games more, none of them good enough: the newest twenty are kept, and the table
  // game's recording with them, though its dated one is long pruned.
  for (int hour = 1; hour <= 25; ++hour) play(folder, hour, entered, entered);
  EXPECT_FALSE(fs::exists(game));
  EXPECT_EQ(names_in(hiscores), (std::vector<std::string>{"03_850_ME.qrec", "best ever.qrec"}));
  EXPECT_EQ(testing::read_file(hiscores / "03_850_ME.qrec"), "game 0");

  // Two better games: it moves down, the new ones take their places, the same name and score
  // twice included.
  const std::string twice =
      table({{"P1", 1000}, {"ME", 900}, {"P2", 900}, {"ME", 900}, {"ME", 850}, {"P3", 800}});
  play(folder, 26, entered,
       table({{"P1", 1000}, {"ME", 900}, {"P2", 900}, {"ME", 850}, {"P3", 800}}));
  play(folder, 27, table({{"P1", 1000}, {"ME", 900}, {"P2", 900}, {"ME", 850}, {"P3", 800}}),
       twice);
  EXPECT_EQ(names_in(hiscores), (std::vector<std::string>{"02_900_ME.qrec", "04_900_ME.qrec",
                                                          "05_850_ME.qrec", "best ever.qrec"}));
  EXPECT_EQ(testing::read_file(hiscores / "02_900_ME.qrec"), "game 26");
  EXPECT_EQ(testing::read_file(hiscores / "04_900_ME.qrec"), "game 27");
  EXPECT_EQ(testing::read_file(hiscores / "05_850_ME.qrec"), "game 0");

  // Better games push it out of the table: its recording goes, the others stay.
  std::vector<std::pair<std::string, unsigned>> full = {
      {"P1", 1000}, {"ME", 900}, {"P2", 900}, {"ME", 900}};
  for (unsigned s = 0; s < 6; ++s) full.push_back({"NEW", 2000 + s});
  std::sort(full.begin(), full.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  play(folder, 28, twice, table(full));
  EXPECT_FALSE(fs::exists(hiscores / "05_850_ME.qrec"));
  EXPECT_EQ(testing::read_file(hiscores / "08_900_ME.qrec"), "game 26");
  EXPECT_EQ(testing::read_file(hiscores / "10_900_ME.qrec"), "game 27");
  EXPECT_EQ(testing::read_file(hiscores / "01_2005_NEW.qrec"), "game 28");
  EXPECT_EQ(testing::read_file(hiscores / "best ever.qrec"), "mine");

  // The list shows which entries can be watched.
  std::ostringstream listed;
  list_recordings(listed, folder, table(full));
  const std::string text = listed.str();
  EXPECT_NE(text.find("   1. NEW                  2005  hiscores/01_2005_NEW.qrec\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   7. P1                   1000  -\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  2026-12-02_04-00-00.qrec\n"), std::string::npos) << text;
}

// A table that does not read, before or after, leaves the recordings as they are.
TEST(HiscoreRecordings, ATableThatDoesNotReadChangesNothing) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  const std::string entered = table({{"ME", 850}});
  play(folder, 0, table({}), entered);
  ASSERT_TRUE(fs::exists(folder / kHiscoresFolder / "01_850_ME.qrec"));
  play(folder, 1, entered, "ONLY LOSERS CHEAT!;\r\nME;850;\r\n");
  EXPECT_TRUE(fs::exists(folder / kHiscoresFolder / "01_850_ME.qrec"));
  play(folder, 2, "no table", table({{"ME", 850}, {"YOU", 10}}));
  EXPECT_EQ(names_in(folder / kHiscoresFolder), (std::vector<std::string>{"01_850_ME.qrec"}));
}

// A stranger's table cannot send the terminal control sequences through the list.
TEST(HiscoreRecordings, TheListShowsOnlyPrintableNames) {
  const testing::TempDir dir;
  std::ostringstream listed;
  list_recordings(listed, dir / "recordings", table({{"A\x1b[2J\x07" "B", 10}}));
  const std::string text = listed.str();
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
  EXPECT_NE(text.find("   1. A?[2J?B"), std::string::npos) << text;
}

}  // namespace
}  // namespace quellix::sdl
