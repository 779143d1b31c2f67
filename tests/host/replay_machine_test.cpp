// The recording and replaying hosts on the machine itself: a small program that reads the
// clock, the mouse and the keyboard, recorded under a test host and replayed without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos.h"
#include "event_stream.h"
#include "fake_host.h"
#include "fresh_machine.h"
#include "player.h"
#include "recorder.h"
#include "run_headless.h"

namespace quellix::testing {
namespace {

constexpr std::uint64_t kMs = 1000;
const common::TimeOfDay kStart{23, 59, 59, 80};

// What a program saw, in order.
using Seen = std::vector<std::string>;

// Reads the time of day and the mouse every few milliseconds, then two typed keys: one typed
// long before, one it has to wait for.
std::function<void()> watcher(Seen& seen, int passes) {
  return [&seen, passes] {
    seen.clear();
    for (int i = 0; i < passes; ++i) {
      pc::time t{};
      pc::gettime(&t);
      pc::REGS r{};
      r.x.ax = 3;
      pc::int86(0x33, &r, &r);
      seen.push_back(std::to_string(t.ti_hour) + ":" + std::to_string(t.ti_min) + ":" +
                     std::to_string(t.ti_sec) + "." + std::to_string(t.ti_hund) + " " +
                     std::to_string(r.x.bx) + "," + std::to_string(r.x.cx) + "," +
                     std::to_string(r.x.dx));
      pc::delay(7);
    }
    seen.push_back("key " + std::to_string(pc::getch()));
    seen.push_back("key " + std::to_string(pc::getch()));
  };
}

// The player's hands: the mouse moves and is told again unchanged, a key goes down and up
// twice, and a key is typed for the wait at the end.
void play_on(FakeHost& host) {
  host.at(30 * kMs, [] { FakeHost::mouse(100, 50, 1); });
  host.at(31 * kMs, [] { FakeHost::mouse(100, 50, 1); });
  host.at(60 * kMs, [] { FakeHost::key_down(0x1E); });
  host.at(61 * kMs, [] { FakeHost::key_up(0x1E); });
  host.at(150 * kMs, [] { FakeHost::mouse(319, 199, 2); });
  host.at(400 * kMs, [] {
    FakeHost::key_down(0x30);
    FakeHost::key_up(0x30);
  });
}

struct Recorded {
  Seen seen;
  replay::Recording recording;
};

// Records the watcher; the clock at which calls return is kept in units of call_clock_us.
Recorded record(const TempDir& dir, std::uint32_t call_clock_us = 1) {
  Recorded out;
  const auto file = dir / "run.qrec";
  {
    FakeHost host;
    play_on(host);
    replay::Recorder recorder(host, file,
                              replay::Header{kStart, call_clock_us, {}, {}, std::nullopt});
    EXPECT_EQ(common::run_on_fresh_machine(recorder, kStart, watcher(out.seen, 40)), 0);
    EXPECT_TRUE(recorder.finish()) << recorder.error();
  }
  auto read = replay::read_recording(file);
  EXPECT_TRUE(read.recording) << read.error;
  if (read.recording) out.recording = std::move(*read.recording);
  return out;
}

TEST(ReplayMachine, TheReplayedProgramSeesWhatTheRecordedOneSaw) {
  const TempDir dir;
  // Calls' ends kept to the millisecond only: what the program is told stays exact.
  const Recorded recorded = record(dir, 1000);
  ASSERT_EQ(recorded.seen.size(), 42u);
  // The run saw the mouse, both keys in the system's buffer and the clock pass midnight.
  EXPECT_EQ(recorded.seen[40], "key 97");
  EXPECT_EQ(recorded.seen[41], "key 98");
  EXPECT_NE(recorded.seen[10].find(" 1,200,50"), std::string::npos) << recorded.seen[10];
  EXPECT_NE(recorded.seen[30].find("0:0:0."), std::string::npos) << recorded.seen[30];

  Seen replayed;
  replay::Player player(recorded.recording, nullptr);
  EXPECT_EQ(common::run_on_fresh_machine(player, kStart, watcher(replayed, 40)), 0);
  EXPECT_EQ(replayed, recorded.seen);
  EXPECT_EQ(player.out_of_step(), "");
  EXPECT_EQ(player.clock(), recorded.recording.end_us);
}

TEST(ReplayMachine, TheHostThatPacesAReplayCannotReachTheMachine) {
  const TempDir dir;
  const Recorded recorded = record(dir);
  // Another player's hands on the window the replay is shown in.
  FakeHost window;
  window.at(20 * kMs, [] { FakeHost::mouse(5, 5, 3); });
  window.at(100 * kMs, [] { FakeHost::key_down(0x10); });
  Seen replayed;
  replay::Player player(recorded.recording, &window);
  EXPECT_EQ(common::run_on_fresh_machine(player, kStart, watcher(replayed, 40)), 0);
  EXPECT_EQ(replayed, recorded.seen);
  // The replay kept step with the window's clock.
  EXPECT_GE(window.now_us(), recorded.recording.end_us);
}

TEST(ReplayMachine, AProgramThatGoesItsOwnWayIsStopped) {
  const TempDir dir;
  const Recorded recorded = record(dir);
  {
    Seen seen;
    replay::Player player(recorded.recording, nullptr);
    // One pass more than recorded: where the recording has the wait for the second key, the
    // program reads the time of day.
    EXPECT_EQ(common::run_on_fresh_machine(player, kStart, watcher(seen, 41)),
              replay::kStatusOutOfStep);
    EXPECT_NE(player.out_of_step().find("the program made a poll where its recording has an "
                                        "idle pass"),
              std::string::npos)
        << player.out_of_step();
  }
  {
    Seen seen;
    replay::Player player(recorded.recording, nullptr);
    EXPECT_EQ(common::run_on_fresh_machine(player, kStart, [] {}), 0);
    EXPECT_NE(player.out_of_step().find("before its recording did"), std::string::npos);
  }
}

// The events of a recording's stream, in order.
std::vector<replay::Decoded> events_of(const replay::Recording& recording) {
  std::vector<replay::Decoded> events;
  replay::RecordedEvents reader(recording);
  while (const auto event = reader.next()) events.push_back(*event);
  return events;
}

TEST(ReplayMachine, AMouseToldAgainUnchangedIsRecordedOnce) {
  const TempDir dir;
  const Recorded recorded = record(dir);
  std::vector<std::string> mice;
  for (const auto& event : events_of(recorded.recording)) {
    if (event.event != replay::Event::kMouse) continue;
    mice.push_back(std::to_string(event.buttons) + " " + std::to_string(event.x) + "," +
                   std::to_string(event.y));
  }
  // The player's hands told the mouse three times; the second told nothing new.
  EXPECT_EQ(mice, (std::vector<std::string>{"1 200,50", "2 638,199"}));
}

TEST(ReplayMachine, AReplayRecordedAgainKeepsWhereItWentOutOfStep) {
  const TempDir dir;
  const Recorded recorded = record(dir);
  // The recording starts with a poll; this program first looks at the clock.
  const auto diverging = [] {
    pc::delay(7);
    pc::getch();
  };
  const auto again = dir / "again.qrec";
  {
    replay::Player player(recorded.recording, nullptr);
    replay::Recorder recorder(player, again, recorded.recording.header);
    EXPECT_EQ(common::run_on_fresh_machine(recorder, kStart, diverging), replay::kStatusOutOfStep);
    EXPECT_NE(player.out_of_step().find("made a look at the clock"), std::string::npos)
        << player.out_of_step();
    EXPECT_TRUE(recorder.finish()) << recorder.error();
  }
  auto read = replay::read_recording(again);
  ASSERT_TRUE(read.recording) << read.error;
  // The run did not end by itself: the host ended it, out of step, at the clock look.
  const auto events = events_of(*read.recording);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, replay::Event::kEnd);
  EXPECT_EQ(events.back().status, replay::kStatusOutOfStep);

  // Played back, the second recording ends the same program at the same place, in step.
  replay::Player player(*read.recording, nullptr);
  EXPECT_EQ(common::run_on_fresh_machine(player, kStart, diverging), replay::kStatusOutOfStep);
  EXPECT_EQ(player.out_of_step(), "");
}

}  // namespace
}  // namespace quellix::testing
