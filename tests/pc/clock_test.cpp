#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dos.h"
#include "fake_host.h"
#include "machine.h"

namespace {

namespace pc = quellix::pc;
using quellix::testing::FakeHost;

// The DOS clock reads the time at the last timer tick, which lies less than one tick of
// 65,536 / 1,193,182 s (5.49 hundredths) back, and rounds that down to whole hundredths: a reading
// lags the true time by at most 6 hundredths and is never ahead of it.
constexpr int kMaxLag = 6;

int hundredths(int hour, int minute, int second, int hundredth) {
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredth;
}

// The time of day in hundredths since midnight, checking that every field is in its range.
int read_clock() {
  pc::time t{};
  pc::gettime(&t);
  EXPECT_LT(t.ti_hour, 24);
  EXPECT_LT(t.ti_min, 60);
  EXPECT_LT(t.ti_sec, 60);
  EXPECT_LT(t.ti_hund, 100);
  return hundredths(t.ti_hour, t.ti_min, t.ti_sec, t.ti_hund);
}

class Clock : public ::testing::Test {
 protected:
  // Reading the clock enters the PC, which would otherwise move the virtual clock a little.
  void SetUp() override { host.step_us = 0; }
  FakeHost host;
};

TEST_F(Clock, PowerOnStartsTheDayAtMidnight) { EXPECT_EQ(read_clock(), 0); }

TEST_F(Clock, GettimeReadsTheTimeOfDayToWithinOneTick) {
  struct Case {
    int hour, minute, second, hundredth;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{0, 0, 0, 6}, Case{7, 5, 9, 3}, Case{12, 0, 0, 0},
                       Case{13, 45, 30, 50}, Case{23, 59, 59, 99}}) {
    pc::set_time_of_day(c.hour, c.minute, c.second, c.hundredth);
    const int want = hundredths(c.hour, c.minute, c.second, c.hundredth);
    const int got = read_clock();
    EXPECT_LE(got, want) << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredth;
    EXPECT_GE(got, want - kMaxLag)
        << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredth;
  }
}

TEST_F(Clock, TheTimeOfDayFollowsMachineTimeAndWrapsAtMidnight) {
  struct Case {
    int start;  // hundredths since midnight at machine time 0
    std::uint64_t after_us;
    int want;
  };
  for (const Case c : {Case{hundredths(10, 0, 0, 0), 3'661'000'000, hundredths(11, 1, 1, 0)},
                       Case{hundredths(23, 59, 59, 90), 200'000, hundredths(0, 0, 0, 10)},
                       Case{hundredths(23, 0, 0, 0), 7'200'000'000, hundredths(1, 0, 0, 0)},
                       Case{0, 24ULL * 3600 * 1'000'000 + 500'000, 50}}) {
    FakeHost fresh;  // machine time 0 again
    fresh.step_us = 0;
    fresh.limit_us = c.after_us + 1;  // these runs wait for hours on purpose
    pc::set_time_of_day(c.start / 360000, c.start / 6000 % 60, c.start / 100 % 60, c.start % 100);
    fresh.wait_until(c.after_us);
    const int got = read_clock();
    EXPECT_LE(got, c.want) << "start " << c.start << " after " << c.after_us;
    EXPECT_GE(got, c.want - kMaxLag) << "start " << c.start << " after " << c.after_us;
  }
  pc::attach_host(&host);
}

// The hundredths change only when a tick of the 18.2 Hz timer passes: every 54.9 ms, by 5 or 6.
TEST_F(Clock, TheHundredthsMoveOnlyWithTheTimerTick) {
  pc::set_time_of_day(9, 30, 0, 0);
  constexpr std::uint64_t kStepUs = 100;
  constexpr int kSeconds = 10;
  std::vector<std::uint64_t> changes;
  int last = read_clock();
  for (std::uint64_t us = kStepUs; us <= kSeconds * 1'000'000ULL; us += kStepUs) {
    host.wait_until(us);
    const int now = read_clock();
    if (now == last) continue;
    EXPECT_GE(now - last, 5) << "at " << us << " us";
    EXPECT_LE(now - last, 6) << "at " << us << " us";
    changes.push_back(us);
    last = now;
  }
  // Sampled every 100 us, ticks 54,925 us apart show up 54,900 or 55,000 us apart.
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], 54'900u) << "change " << i;
    EXPECT_LE(changes[i] - changes[i - 1], 55'000u) << "change " << i;
  }
  for (int s = 0; s < kSeconds; ++s) {
    int in_second = 0;
    for (std::uint64_t at : changes)
      in_second += at > s * 1'000'000ULL && at <= (s + 1) * 1'000'000ULL;
    EXPECT_GE(in_second, 18) << "second " << s;
    EXPECT_LE(in_second, 19) << "second " << s;
  }
}

TEST_F(Clock, DelayAdvancesMachineTimeByExactlyTheMilliseconds) {
  for (unsigned ms : {0u, 1u, 10u, 55u, 999u, 65535u}) {
    const std::uint64_t before = host.now_us();
    pc::delay(ms);
    EXPECT_EQ(host.now_us() - before, ms * 1000ULL) << ms << " ms";
  }
}

TEST_F(Clock, InputArrivesDuringADelay) {
  const std::uint64_t start = host.now_us();
  host.after(3000, [] { FakeHost::key_down(0x1E); });
  pc::delay(10);
  EXPECT_EQ(host.now_us(), start + 10'000);
  host.step_us = 100;  // a getch left waiting must run into the host's limit, not spin forever
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_EQ(host.now_us(), start + 10'000) << "a buffered key needs no waiting";
}

// Reading the clock is one of the moments the program is inside the PC, where input arrives.
bool key_seen = false;
void noting_isr() { key_seen = true; }

TEST_F(Clock, ReadingTheClockDeliversPendingInput) {
  key_seen = false;
  pc::setvect(9, noting_isr);
  host.step_us = 100;
  host.at(host.now_us() + 100, [] { FakeHost::key_down(0x1E); });
  read_clock();
  EXPECT_TRUE(key_seen);
}

}  // namespace
