// Which recordings the page keeps: the newest twenty games by the time in their names, every
// other file left alone; and a hi-score game's copy for as long as its entry is in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_names.h"

namespace {

using quellix::web::hiscore_recording_name;
using quellix::web::hiscores_to_prune;
using quellix::web::parse_hiscore_recording;
using quellix::web::recording_name;
using quellix::web::recordings_to_prune;
using quellix::web::rows_added;
using quellix::web::table_rows;
using quellix::web::TableRow;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string table(const std::vector<TableRow>& rows) {
  std::string bytes = "ONLY LOSERS CHEAT!;\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bytes += rows[i].name + ";" + std::to_string(rows[i].score) + ";";
    bytes += i + 1 == rows.size() ? "@" : "\r\n";
  }
  return bytes;
}

TEST(PageRecordings, NamesFollowTheDateTimeAndTheSecondsSequence) {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 2;
  local.tm_hour = 8;
  local.tm_min = 5;
  local.tm_sec = 9;
  EXPECT_EQ(recording_name(local), "2026-12-02_08-05-09.qrec");
  EXPECT_EQ(recording_name(local, 2), "2026-12-02_08-05-09-2.qrec");
  EXPECT_EQ(recording_name(local, 11), "2026-12-02_08-05-09-11.qrec");
}

TEST(PageRecordings, PruningRemovesTheOldestOfOursOnly) {
  std::vector<std::string> names = {"2026-12-02_08-05-09-10.qrec", "2026-12-02_08-05-09-2.qrec",
                                    "2026-12-02_08-05-09.qrec",    "2025-01-01_00-00-00.qrec",
                                    "2027-06-30_23-59-59.qrec",    "mine.qrec",
                                    "2020-01-01_00-00-00.txt",     "2020-01-01_00-00-00-1.qrec",
                                    "2020-01-01_00-00-00-02.qrec", "2020-01-01_0-00-00.qrec"};
  // Three to remove: the oldest by time, then within one second the plain name before -2
  // before -10; names not of our form (the last five) neither count nor go.
  EXPECT_EQ(sorted(recordings_to_prune(names, 2)),
            sorted({"2025-01-01_00-00-00.qrec", "2026-12-02_08-05-09.qrec",
                    "2026-12-02_08-05-09-2.qrec"}));
  EXPECT_TRUE(recordings_to_prune(names, 5).empty());
  EXPECT_TRUE(recordings_to_prune({}, 0).empty());
}

TEST(PageRecordings, TableRowsAreReadAsTheGameWritesThem) {
  const std::vector<TableRow> rows = {{"BOB", 900}, {"(anom)", 0}, {"A B", 4294967295u}};
  EXPECT_EQ(table_rows(table(rows)), rows);
  // Not a table the game wrote: nothing, rather than rows made up.
  for (const char* bad :
       {"", "ONLY LOSERS CHEAT!;\r\nBOB;9;", "ONLY LOSERS CHEAT!;\r\nBOB;x;@",
        "ONLY LOSERS CHEAT!;\r\nBOB9@", "ONLY LOSERS CHEAT!;\r\nBOB;99999999999;@"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(table_rows(bad).empty());
  }
}

TEST(PageRecordings, TheRowsARunAddedAreThoseNotThereBefore) {
  const std::vector<TableRow> before = {{"P1", 900}, {"P2", 500}, {"P2", 500}, {"P3", 100}};
  const std::vector<TableRow> after = {{"P1", 900}, {"BOB", 700}, {"P2", 500}, {"P2", 500}};
  EXPECT_EQ(rows_added(before, after), (std::vector<TableRow>{{"BOB", 700}}));
  // A second equal row is an entry of its own.
  const std::vector<TableRow> twice = {{"P1", 900}, {"P2", 500}, {"P2", 500}, {"P2", 500}};
  EXPECT_EQ(rows_added(before, twice), (std::vector<TableRow>{{"P2", 500}}));
  EXPECT_TRUE(rows_added(before, before).empty());
}

TEST(PageRecordings, AHiscoreCopysNameGivesItsEntryBackExactly) {
  for (const TableRow& row : std::vector<TableRow>{{"BOB", 700}, {"", 0}, {"a_b;c/..", 12}}) {
    SCOPED_TRACE(row.name);
    const std::string name = hiscore_recording_name("2026-12-02_08-05-09-3.qrec", row);
    EXPECT_EQ(name.find('/'), std::string::npos);
    const auto parsed = parse_hiscore_recording(name);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->row, row);
    EXPECT_EQ(parsed->recording, "2026-12-02_08-05-09-3.qrec");
  }
  for (const char* other :
       {"2026-12-02_08-05-09.qrec", "x_700_424F42.qrec", "2026-12-02_08-05-09_700_424F4.qrec",
        "2026-12-02_08-05-09_700_4G.qrec", "2026-12-02_08-05-09_07_42.qrec"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(parse_hiscore_recording(other));
  }
}

TEST(PageRecordings, AHiscoreCopyStaysWhileItsEntryIsInTheTable) {
  const std::string old_bob = hiscore_recording_name("2026-01-01_10-00-00.qrec", {"BOB", 700});
  const std::string new_bob = hiscore_recording_name("2026-02-01_10-00-00.qrec", {"BOB", 700});
  const std::string ann = hiscore_recording_name("2026-03-01_10-00-00.qrec", {"ANN", 300});
  const std::vector<std::string> names = {old_bob, new_bob, ann, "notes.txt"};
  struct Case {
    const char* what;
    std::vector<TableRow> table;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"every entry there", {{"BOB", 700}, {"BOB", 700}, {"ANN", 300}}, {}},
      // The game puts a new equal score above the old: the old one falls out first.
      {"one BOB fell out", {{"BOB", 700}, {"ANN", 300}}, {old_bob}},
      {"ANN fell out", {{"BOB", 700}, {"BOB", 700}}, {ann}},
      {"a score alike under another name is not hers",
       {{"BOB", 700}, {"BOB", 700}, {"AN", 300}},
       {ann}},
      {"an empty table", {}, {old_bob, new_bob, ann}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sorted(hiscores_to_prune(names, c.table)), sorted(c.removed));
  }
}

}  // namespace
