// Which hi-score recordings the page keeps: a hi-score game's copy for as long as its entry is in
// the table, read from the table as the game writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hiscore_recordings.h"

namespace {

using quellix::web::hiscore_recording_name;
using quellix::web::hiscores_to_prune;
using quellix::web::parse_hiscore_recording;
using quellix::web::rows_added;
using quellix::web::table_rows;
using quellix::web::TableRow;

// Works on its own copy, so lists can be compared whatever order their names came in.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Builds a table's bytes: the header line, then name;score; for each row, a line break between
// rows and @ straight after the last. One row {BOB, 900} ends in BOB;900;@, while no rows gives
// the header alone, without an @.
std::string table(const std::vector<TableRow>& rows) {
  std::string bytes = "ONLY LOSERS CHEAT!;\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bytes += rows[i].name + ";" + std::to_string(rows[i].score) + ";";
    bytes += i + 1 == rows.size() ? "@" : "\r\n";
  }
  return bytes;
}

TEST(PageHiscoreRecordings, TableRowsAreReadAsTheGameWritesThem) {
  // Covers score 0, the largest 32-bit score and a name with a space in it.
  const std::vector<TableRow> rows = {{"BOB", 900}, {"(anom)", 0}, {"A B", 4294967295u}};
  EXPECT_EQ(table_rows(table(rows)), rows);
  // Not a table the game wrote: nothing, rather than rows made up.
  for (const char* bad :
       {"", "ONLY LOSERS CHEAT!;\r\nBOB;9;", "ONLY LOSERS CHEAT!;\r\nBOB;x;@",
        "ONLY LOSERS CHEAT!;\r\nBOB9@", "ONLY LOSERS CHEAT!;\r\nBOB;99999999999;@"}) {
    // In order: no header, no @ at the end, a score that is not a number, a row without
    // semicolons, a score too big for 32 bits.
    SCOPED_TRACE(bad);
    EXPECT_TRUE(table_rows(bad).empty());
  }
}

TEST(PageHiscoreRecordings, TheRowsARunAddedAreThoseNotThereBefore) {
  const std::vector<TableRow> before = {{"P1", 900}, {"P2", 500}, {"P2", 500}, {"P3", 100}};
  const std::vector<TableRow> after = {{"P1", 900}, {"BOB", 700}, {"P2", 500}, {"P2", 500}};
  // P3 fell out of the table in this run; only additions are reported.
  EXPECT_EQ(rows_added(before, after), (std::vector<TableRow>{{"BOB", 700}}));
  // A second equal row is an entry of its own.
  const std::vector<TableRow> twice = {{"P1", 900}, {"P2", 500}, {"P2", 500}, {"P2", 500}};
  // Equal rows are told apart by count: three P2 rows less the two from before leave one.
  EXPECT_EQ(rows_added(before, twice), (std::vector<TableRow>{{"P2", 500}}));
  EXPECT_TRUE(rows_added(before, before).empty());
}

TEST(PageHiscoreRecordings, AHiscoreCopysNameGivesItsEntryBackExactly) {
  for (const TableRow& row : std::vector<TableRow>{{"BOB", 700}, {"", 0}, {"a_b;c/..", 12}}) {
    SCOPED_TRACE(row.name);
    const std::string name = hiscore_recording_name("2026-12-02_08-05-09-3.qrec", row);
    // A slash from the player's name would turn the file name into a path.
    EXPECT_EQ(name.find('/'), std::string::npos);
    const auto parsed = parse_hiscore_recording(name);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->row, row);
    EXPECT_EQ(parsed->recording, "2026-12-02_08-05-09-3.qrec");
  }
  for (const char* other :
       {"2026-12-02_08-05-09.qrec", "x_700_424F42.qrec", "2026-12-02_08-05-09_700_424F4.qrec",
        "2026-12-02_08-05-09_700_4G.qrec", "2026-12-02_08-05-09_07_42.qrec"}) {
    // In order: no entry attached, a prefix that is no date and time, an odd number of hex digits,
    // a G among them, a score with a leading zero.
    SCOPED_TRACE(other);
    EXPECT_FALSE(parse_hiscore_recording(other));
  }
}

TEST(PageHiscoreRecordings, AHiscoreCopyStaysWhileItsEntryIsInTheTable) {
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
    // Each row in the table keeps one copy, so with two BOB copies and one BOB row the newer
    // stays. The file notes.txt is not a copy and stays even when the table is empty.
    EXPECT_EQ(sorted(hiscores_to_prune(names, c.table)), sorted(c.removed));
  }
}

}  // namespace
