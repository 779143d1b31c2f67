// The hi-score table a fresh installation starts with.
#include "score_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pcx_reading.h"
#include "peli.h"
#include "run_headless.h"

namespace {

using quellix::assets::default_score_file;
using namespace quellix::testing;

struct Record {
  std::string name;
  std::string score;
};

// Splits the file by its byte format; fails the test where the bytes do not follow it.
std::vector<Record> records_of(const std::string& file) {
  const std::string header = "ONLY LOSERS CHEAT!;\r\n";
  // The ASSERT macros need a function that returns void, so this one records failures and carries
  // on; callers check for ten records before they index the result.
  EXPECT_EQ(file.substr(0, header.size()), header);
  std::vector<Record> out;
  std::size_t at = header.size();
  for (int k = 0; k < 10; ++k) {
    const std::size_t name_end = file.find(';', at);
    // If the first search fails, name_end + 1 wraps to 0 and this search starts over from the
    // front. That does no harm, as the test below looks at name_end too.
    const std::size_t score_end = file.find(';', name_end + 1);
    if (name_end == std::string::npos || score_end == std::string::npos) {
      ADD_FAILURE() << "record " << k + 1 << " is not NAME;SCORE;";
      return out;
    }
    out.push_back(
        {file.substr(at, name_end - at), file.substr(name_end + 1, score_end - name_end - 1)});
    // With "ABC;500;" at offset 21 the semicolons are at 24 and 28, which gives a name of 3
    // characters from 21, a score of 3 from 25, and 29 as the next offset.
    at = score_end + 1;
    const std::string end = k < 9 ? "\r\n" : "@";
    EXPECT_EQ(file.substr(at, end.size()), end) << "after record " << k + 1;
    at += end.size();
  }
  EXPECT_EQ(at, file.size()) << "bytes after the @";
  return out;
}

TEST(DefaultScores, FollowTheByteFormatOfTheGamesFile) {
  const std::vector<Record> records = records_of(default_score_file());
  ASSERT_EQ(records.size(), 10u);
  for (const Record& r : records) {
    EXPECT_FALSE(r.name.empty());
    EXPECT_LE(r.name.size(), 12u) << r.name;
    for (char c : r.name)
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') << r.name;
    ASSERT_FALSE(r.score.empty());
    // This also refuses a score of plain "0".
    EXPECT_NE(r.score[0], '0') << "leading zero in " << r.score;
    for (char c : r.score) EXPECT_TRUE(c >= '0' && c <= '9') << r.score;
  }
}

TEST(DefaultScores, DescendModestlySoAFirstGoodGameGetsIn) {
  const std::vector<Record> records = records_of(default_score_file());
  ASSERT_EQ(records.size(), 10u);
  // Equal neighbours fail as well. std::stoul throws on text that does not start with a number,
  // which gtest reports as a failure.
  for (std::size_t k = 1; k < records.size(); ++k)
    EXPECT_LT(std::stoul(records[k].score), std::stoul(records[k - 1].score)) << "place " << k + 1;
  EXPECT_LE(std::stoul(records.front().score), 10000u);
  EXPECT_LE(std::stoul(records.back().score), 1000u);
}

TEST(DefaultScores, ReadIntoTheGamesTable) {
  const std::string file = default_score_file();
  const std::vector<Record> records = records_of(file);
  ASSERT_EQ(records.size(), 10u);
  TempDir dir;
  write_bytes(dir / "SCORE.DAT", std::vector<std::uint8_t>(file.begin(), file.end()));
  InDirectory in(dir.path());
  // Cleared first, so that values left by an earlier test in the same process cannot pass for ones
  // read from the file.
  std::memset(quellix::hi_name, 0, sizeof quellix::hi_name);
  std::memset(quellix::hi_score_1, 0, sizeof quellix::hi_score_1);
  std::memset(quellix::hi_score, 0, sizeof quellix::hi_score);
  quellix::avaa("SCORE.DAT");
  for (int h = 0; h < 10; ++h) {
    // The name is compared as a C string, so it must end in a zero byte right after its last
    // character.
    EXPECT_EQ(reinterpret_cast<const char*>(quellix::hi_name[h]),
              records[static_cast<std::size_t>(h)].name);
    EXPECT_EQ(quellix::hi_score[h], std::stoul(records[static_cast<std::size_t>(h)].score));
  }
}

}  // namespace
