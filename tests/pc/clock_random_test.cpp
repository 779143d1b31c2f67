/*
 * Checks the range and spread of pc::random and how pc::randomize seeds it from the time of day.
 * The fake host's clock stands still unless a test moves it, so a test decides exactly which time
 * each seeding sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dos.h"
#include "fake_host.h"
#include "machine.h"

namespace {

namespace pc = quellix::pc;

class Random : public ::testing::Test {
 protected:
  // Without this, calls into the PC would move the clock by themselves and change the seed.
  void SetUp() override { host.step_us = 0; }
  quellix::testing::FakeHost host;
};

class RandomBelow : public Random, public ::testing::WithParamInterface<int> {};

TEST_P(RandomBelow, StaysBelowNAndReachesEveryValue) {
  const int n = GetParam();
  std::vector<bool> seen(static_cast<std::size_t>(n));
  // At least 100 draws per value, 320,000 for n = 3200, so a value missed by chance is very
  // unlikely.
  for (int i = 0; i < std::max(1000, 100 * n); ++i) {
    const int r = pc::random(n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, n);
    seen[static_cast<std::size_t>(r)] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomBelow, ::testing::Values(1, 2, 3, 6, 10, 200, 2000, 3200));

TEST_F(Random, NoPositiveRangeGivesZero) {
  for (int n : {0, -1, -32768}) EXPECT_EQ(pc::random(n), 0) << n;
}

TEST_F(Random, ValuesSpreadEvenly) {
  std::vector<int> count(10);
  for (int i = 0; i < 100'000; ++i) ++count[static_cast<std::size_t>(pc::random(10))];
  for (int v = 0; v < 10; ++v) {
    // Each value is expected 10,000 times, give or take about 95, so 5 percent either way leaves
    // ample room.
    EXPECT_GT(count[static_cast<std::size_t>(v)], 9'500) << v;
    EXPECT_LT(count[static_cast<std::size_t>(v)], 10'500) << v;
  }
}

std::vector<int> sequence_after_randomize() {
  pc::randomize();
  std::vector<int> values;
  for (int i = 0; i < 20; ++i) values.push_back(pc::random(1000));
  return values;
}

TEST_F(Random, RandomizeSeedsFromTheClock) {
  pc::set_time_of_day(8, 15, 0, 0);
  const std::vector<int> first = sequence_after_randomize();
  // Moves the generator on, so the match below must come from seeding again.
  pc::random(7);
  EXPECT_EQ(sequence_after_randomize(), first) << "the same time of day gives the same sequence";

  host.wait_until(host.now_us() + 60'000);  // more than one timer tick later
  EXPECT_NE(sequence_after_randomize(), first);

  // The 60,000 us waited are 6 hundredths, which bring 08:14:59.94 up to 08:15:00.00.
  pc::set_time_of_day(8, 14, 59, 94);  // the clock reads 08:15:00.00 again
  EXPECT_EQ(sequence_after_randomize(), first);
}

TEST_F(Random, RandomizeGivesEachTickItsOwnSequence) {
  std::vector<std::vector<int>> sequences;
  for (int tick = 0; tick < 50; ++tick) {
    // Just over one tick of about 54,925 us, so every round crosses a tick.
    host.wait_until(host.now_us() + 54'926);
    sequences.push_back(sequence_after_randomize());
  }
  // Sorting puts equal sequences side by side, where adjacent_find can see them.
  std::sort(sequences.begin(), sequences.end());
  EXPECT_EQ(std::adjacent_find(sequences.begin(), sequences.end()), sequences.end());
}

}  // namespace
