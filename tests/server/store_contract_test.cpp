// What every store promises the server, whatever keeps the games: one entry per recording, the
// rank by score and then by age, the table's pages, the recording's bytes back, and all of it
// from many threads at once and after the store is opened again.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "store.h"
#include "store_instances.h"

namespace quellix::scores {

// GTEST_SKIP returns from SetUp, so open_store is not called with an empty string, and GoogleTest
// then leaves out the test body, which would find store_ null.
void testing::StoreContract::SetUp() {
  db_ = GetParam().fresh_db();
  if (db_.empty()) GTEST_SKIP() << GetParam().name << " is not available here";
  store_ = open_store(db_);
}

namespace {

using testing::StoreContract;

// Builds an entry whose fields follow from its arguments: a score of 12345 gives level 5 (12345 %
// 7 is 4, plus 1) and a length of 13345 ms. The sha is whatever label the caller passes and is not
// computed from the recording, so a test can give different recordings the same one.
NewGame game(std::string name, std::int64_t score, std::string sha) {
  NewGame g;
  g.name = std::move(name);
  g.score = score;
  g.level = static_cast<int>(score % 7) + 1;
  g.length_ms = 1000 + score;
  g.sha256 = std::move(sha);
  // The explicit 8 counts the zero byte in the literal; without it the string would end after
  // QREC. With the zero and the 0xff added below, a store that handled the recording as text would
  // not return it intact.
  g.recording = std::string("QREC\0of ", 8) + g.name;
  g.recording.push_back('\0');
  g.recording += "\xff\x01";
  g.date_unix = 1798272000;  // 2026-12-26T08:00:00Z
  return g;
}

// Right-aligns the decimal digits in 64 zeros, so 12 becomes 62 zeros and then 12. Different
// numbers from 0 up give different strings.
std::string sha_of(int n) {
  std::string s(64, '0');
  const std::string digits = std::to_string(n);
  s.replace(s.size() - digits.size(), digits.size(), digits);
  return s;
}

TEST_P(StoreContract, AnEmptyTableHasNoEntries) {
  EXPECT_TRUE(store_->table(10, 0).empty());
  EXPECT_FALSE(store_->find(sha_of(1)).has_value());
  EXPECT_FALSE(store_->recording(1).has_value());
}

TEST_P(StoreContract, AnEntryComesBackAsItWent) {
  const NewGame g = game("Ann-Marie", 12345, sha_of(7));
  const Added a = store_->add(g);
  EXPECT_FALSE(a.already_there);
  EXPECT_EQ(a.rank, 1);
  const auto table = store_->table(10, 0);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].id, a.id);
  EXPECT_EQ(table[0].rank, 1);
  EXPECT_EQ(table[0].name, g.name);
  EXPECT_EQ(table[0].score, g.score);
  EXPECT_EQ(table[0].level, g.level);
  EXPECT_EQ(table[0].length_ms, g.length_ms);
  EXPECT_EQ(table[0].date, "2026-12-26T08:00:00Z");
  EXPECT_EQ(store_->recording(a.id), g.recording);
}

// The second game has another name, other bytes and a higher score, and shares only the sha. That
// alone makes it the same entry, and what was stored first stays.
TEST_P(StoreContract, TheSameRecordingTwiceIsOneEntry) {
  const Added first = store_->add(game("ONE", 500, sha_of(1)));
  const Added again = store_->add(game("TWO", 900, sha_of(1)));
  EXPECT_TRUE(again.already_there);
  EXPECT_EQ(again.id, first.id);
  const auto table = store_->table(10, 0);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "ONE");
  EXPECT_EQ(table[0].score, 500);
  const auto found = store_->find(sha_of(1));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->id, first.id);
  EXPECT_TRUE(found->already_there);
}

TEST_P(StoreContract, RanksByScoreThenTheEarlierAccepted) {
  struct Case {
    const char* name;
    std::int64_t score;
  };
  // B enters first at rank 1, A goes above it at 1, C ties with B but is later and gets 3, D gets
  // 4, and E ties with A and gets 2. The final order is A, E, B, C, D, which moves B from 1 to 3.
  const Case added[] = {{"B", 300}, {"A", 500}, {"C", 300}, {"D", 100}, {"E", 500}};
  std::vector<Added> ids;
  for (int i = 0; i < 5; ++i)
    ids.push_back(store_->add(game(added[i].name, added[i].score, sha_of(i + 1))));
  // The ranks at the moment each went in.
  EXPECT_EQ(ids[0].rank, 1);
  EXPECT_EQ(ids[1].rank, 1);
  EXPECT_EQ(ids[2].rank, 3);
  EXPECT_EQ(ids[3].rank, 4);
  EXPECT_EQ(ids[4].rank, 2);
  const auto table = store_->table(10, 0);
  std::string order;
  for (const auto& e : table) order += e.name;
  EXPECT_EQ(order, "AEBCD");
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].rank, std::int64_t(i + 1));
  // Asking again for an older entry gives its rank now.
  EXPECT_EQ(store_->find(sha_of(1))->rank, 3);
}

TEST_P(StoreContract, PagesOfTheTable) {
  // Scores fall from 1000 to 989 in the order of adding, so the score at rank r is 1000 - (r - 1).
  for (int i = 0; i < 12; ++i) store_->add(game("P" + std::to_string(i), 1000 - i, sha_of(i)));
  struct Case {
    std::int64_t limit, offset;
    std::size_t size;
    std::int64_t first_rank;
  };
  // Offset 10 leaves two of the twelve rows, starting at rank 11 with score 990. The 0 given as
  // first rank for the empty pages is not compared.
  for (const Case c : {Case{5, 0, 5, 1}, Case{5, 10, 2, 11}, Case{5, 12, 0, 0}, Case{0, 0, 0, 0},
                       Case{100, 3, 9, 4}}) {
    const auto page = store_->table(c.limit, c.offset);
    ASSERT_EQ(page.size(), c.size) << c.limit << " from " << c.offset;
    if (!page.empty()) {
      EXPECT_EQ(page[0].rank, c.first_rank);
      EXPECT_EQ(page[0].score, 1000 - (c.first_rank - 1));
    }
  }
}

TEST_P(StoreContract, NamesAndBytesAreKeptAsTheyAre) {
  // Quotes and markup are data, never part of a query.
  const NewGame g = game("O'Brien\"; --", 1, sha_of(3));
  NewGame every = game("<b>x</b>", 2, sha_of(4));
  every.recording.clear();
  for (int b = 0; b < 256; ++b) every.recording.push_back(static_cast<char>(b));
  const Added a = store_->add(g);
  const Added b = store_->add(every);
  // The second game scored 2 against 1, so it is listed first and this one is at index 1.
  EXPECT_EQ(store_->table(10, 0)[1].name, g.name);
  EXPECT_EQ(store_->table(10, 0)[0].name, every.name);
  EXPECT_EQ(store_->recording(a.id), g.recording);
  EXPECT_EQ(store_->recording(b.id), every.recording);
}

TEST_P(StoreContract, KeepsItsEntriesWhenOpenedAgain) {
  const Added a = store_->add(game("KEPT", 77, sha_of(9)));
  // The first store is closed before the second opens, so the entry has to come from what was kept
  // and not from the old object.
  store_.reset();
  auto again = open_store(db_);
  ASSERT_EQ(again->table(10, 0).size(), 1u);
  EXPECT_EQ(again->find(sha_of(9))->id, a.id);
  const Added b = again->add(game("NEXT", 78, sha_of(10)));
  EXPECT_NE(b.id, a.id);
  EXPECT_EQ(b.rank, 1);
}

TEST_P(StoreContract, ManyThreadsAddingAtOnceLoseNothing) {
  constexpr int threads = 8, each = 10;
  std::vector<std::thread> pool;
  // Sized before the threads start, and each thread appends only to its own vector, so no lock is
  // needed here. The store is the one thing they share.
  std::vector<std::vector<Added>> got(threads);
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) {
        // Every thread also sends the first thread's recordings: each must stay one entry.
        got[t].push_back(store_->add(game("T", 10 * i + t, sha_of(t * 100 + i))));
        // sha_of(i) equals thread 0's sha_of(0 * 100 + i), so all eight threads compete for those
        // ten entries. Either name may win, which is why the checks below look at ids and not
        // names. In all, 160 calls of add leave 80 rows.
        store_->add(game("DUP", 1, sha_of(i)));
        store_->table(5, 0);
      }
    });
  }
  for (auto& th : pool) th.join();
  const auto table = store_->table(1000, 0);
  std::set<std::int64_t> ids;
  for (const auto& e : table) ids.insert(e.id);
  EXPECT_EQ(ids.size(), table.size());
  // threads * each distinct recordings; the first thread's and the duplicates are the same.
  EXPECT_EQ(table.size(), std::size_t{threads * each});
  for (const auto& mine : got) {
    // Every id that add returned must be in the table, also when another thread had stored that
    // recording first.
    for (const Added& a : mine) EXPECT_TRUE(ids.count(a.id)) << a.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(testing::sqlite_instance()),
                         testing::InstanceName());

}  // namespace
}  // namespace quellix::scores
