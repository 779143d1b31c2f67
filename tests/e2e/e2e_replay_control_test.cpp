// A replay under a player's controls, in-process on a window of virtual time: jumps forward and
// back, speeds, a pause and single frames must each show exactly the picture the headless
// program's straight replay takes at the same machine time (--shot-at), and leave the same
// hi-score table at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e_run.h"
#include "game.h"
#include "recording_file.h"
#include "replay_control.h"
#include "scratch_folder.h"
#include "whole_game.h"

namespace quellix::testing {
namespace {

namespace fs = std::filesystem;
using replay::ReplayControl;
using replay::Speed;

// A window whose clock moves only when the replay waits on it, or idles while paused (a
// millisecond a pass); what a player does at a moment of its clock is given beforehand.
class VirtualWindow : public pc::Host {
 public:
  std::uint64_t now_us() override { return now_; }
  void poll() override { act(); }
  void wait_until(std::uint64_t until_us) override {
    now_ = std::max(now_, until_us);
    act();
  }
  void idle() override {
    now_ += 1000;
    act();
  }
  void at(std::uint64_t us, std::function<void()> action) {
    actions_.emplace(us, std::move(action));
  }

 private:
  void act() {
    while (!actions_.empty() && actions_.begin()->first <= now_) {
      auto action = std::move(actions_.begin()->second);
      actions_.erase(actions_.begin());
      action();
    }
  }
  std::uint64_t now_ = 0;
  std::multimap<std::uint64_t, std::function<void()>> actions_;
};

std::vector<std::uint32_t> screen() {
  pc::Frame frame;
  pc::render(frame);
  return frame.rgb;
}

// "9880.903": a machine time as --shot-at takes it, to the microsecond.
std::string ms_text(std::uint64_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%03llu", static_cast<unsigned long long>(us / 1000),
                static_cast<unsigned long long>(us % 1000));
  return text;
}

void run_game() {
  fresh_load();
  quellix::main();
}

class ReplayControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = new E2eRun;
    game_->score_file(kWholeGameTable);
    write_file(game_->dir() / "script.txt", whole_game().text());
    const ProgramRun recorded =
        game_->run_with({"--time", "10:00:00", "--record", "game.qrec", "script.txt"});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    scores_ = new std::string(game_->file("SCORE.DAT"));
    auto read = replay::read_recording(game_->dir() / "game.qrec");
    ASSERT_TRUE(read.recording) << read.error;
    recording_ = new replay::Recording(std::move(*read.recording));
  }
  static void TearDownTestSuite() {
    delete recording_;
    delete scores_;
    delete game_;
  }

  // The straight replay's pictures at these moments, from the headless program.
  static std::vector<std::vector<std::uint32_t>> shots(const std::vector<std::uint64_t>& at) {
    std::vector<std::string> args{"--replay", "game.qrec"};
    for (std::size_t k = 0; k < at.size(); ++k)
      args.insert(args.end(), {"--shot-at", ms_text(at[k]), "shot" + std::to_string(k) + ".png"});
    const ProgramRun run = game_->run_with(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<std::uint32_t>> pictures;
    for (std::size_t k = 0; k < at.size(); ++k)
      pictures.push_back(game_->picture("shot" + std::to_string(k) + ".png").rgb);
    return pictures;
  }

  // Runs the recording under control in a scratch folder, as a window would; the table it
  // leaves in final_scores.
  replay::ControlledRun play(ReplayControl& control) {
    const fs::path before = fs::current_path();
    fs::current_path(game_->dir());
    replay::ControlledRun run;
    {
      const replay::ScratchFolder scratch(fs::current_path(), recording_->header);
      run = replay::run_controlled(control, *recording_, run_game,
                                   [&] { scratch.put_scores_back(recording_->header); });
      final_scores = scratch.scores();
    }
    fs::current_path(before);
    return run;
  }

  static std::uint64_t length() { return recording_->end_us; }

  std::optional<std::string> final_scores;
  static E2eRun* game_;
  static std::string* scores_;
  static replay::Recording* recording_;
};

E2eRun* ReplayControls::game_ = nullptr;
std::string* ReplayControls::scores_ = nullptr;
replay::Recording* ReplayControls::recording_ = nullptr;

TEST_F(ReplayControls, AJumpForwardOrBackShowsWhatAStraightReplayShowsThen) {
  // The moments the script took its shots at (a capture, walls across, the level's end, the
  // name entry, the table) and some between, visited out of order: back past the typed name and
  // the table saved, back to the title, forward across the level's end.
  const Script script = whole_game();
  std::vector<std::uint64_t> moments;
  for (const auto& [ms, name] : script.shots()) moments.push_back(ms * 1000);
  moments.insert(moments.end(), {777123, 16543210, length() - 1500000});
  const std::vector<std::size_t> order = {
      3, 0, 17, moments.size() - 1, 8, 13, moments.size() - 3, 5, moments.size() - 2, 16, 1};
  std::vector<std::uint64_t> wanted;
  for (std::size_t k : order) wanted.push_back(moments.at(k));

  VirtualWindow window;
  ReplayControl control(window, length());
  std::vector<std::vector<std::uint32_t>> seen;
  std::vector<std::uint64_t> arrived;
  std::vector<std::string> tables;  // the scratch folder's SCORE.DAT at each
  control.on_arrival([&](std::uint64_t moment) {
    if (seen.size() == wanted.size()) return;  // the end
    seen.push_back(screen());
    arrived.push_back(moment);
    tables.push_back(read_file("SCORE.DAT"));
    if (seen.size() < wanted.size()) {
      control.jump_to(wanted[seen.size()]);
    } else {
      control.set_speed(Speed::kFastest);
    }
  });
  control.jump_to(wanted[0]);
  const replay::ControlledRun run = play(control);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out_of_step, "");
  EXPECT_TRUE(control.ended());

  const auto straight = shots(wanted);
  ASSERT_EQ(seen.size(), wanted.size());
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    EXPECT_GE(arrived[k], wanted[k]);
    EXPECT_TRUE(seen[k] == straight[k]) << "jump " << k << " to " << ms_text(wanted[k]) << " ms";
  }
  // Every run again from the start began from the recorded table, not the one a later moment
  // had saved when the name was typed.
  const std::uint64_t typed = moments[16] + 300000;
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    if (arrived[k] >= typed) continue;
    EXPECT_EQ(tables[k], kWholeGameTable) << "jump " << k;
  }
  EXPECT_EQ(final_scores, *scores_);
}

TEST_F(ReplayControls, SpeedsChangeThePaceAndNeverThePictures) {
  const std::vector<std::uint64_t> moments = {2000000, 9000500, 23000000, length() - 2000000};
  const auto straight = shots(moments);
  struct Case {
    Speed speed;
    std::uint64_t num;
    std::uint64_t den;
  };
  for (const Case& c : {Case{Speed::kQuarter, 1, 4}, Case{Speed::kOne, 1, 1},
                        Case{Speed::kEight, 8, 1}, Case{Speed::kFastest, 0, 1}}) {
    SCOPED_TRACE(replay::speed_name(c.speed));
    VirtualWindow window;
    ReplayControl control(window, length());
    control.set_speed(c.speed);
    std::vector<std::vector<std::uint32_t>> seen;
    control.on_call([&](std::uint64_t clock_after) {
      if (seen.size() < moments.size() && clock_after >= moments[seen.size()])
        seen.push_back(screen());
    });
    const replay::ControlledRun run = play(control);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out_of_step, "");
    ASSERT_EQ(seen.size(), moments.size());
    for (std::size_t k = 0; k < moments.size(); ++k) EXPECT_TRUE(seen[k] == straight[k]) << k;
    EXPECT_EQ(final_scores, *scores_);
    const std::uint64_t took = window.now_us();
    if (c.num == 0) {
      EXPECT_EQ(took, 0u) << "as fast as possible waits for nothing";
    } else {
      const std::uint64_t paced = length() * c.den / c.num;
      EXPECT_GE(took + 1000, paced);
      EXPECT_LE(took, paced + paced / 100);
    }
  }
}

TEST_F(ReplayControls, APauseHoldsTheMachineAndEachStepIsTheNextFrame) {
  VirtualWindow window;
  ReplayControl control(window, length());
  std::uint64_t paused_at = 0;
  std::uint64_t still_at = 0;
  std::vector<std::uint64_t> steps;
  std::vector<std::vector<std::uint32_t>> seen;
  // Paused 14 s into the game (window time and machine time agree at 1x), held for
  // three seconds of the window's, then five frames one at a time, and on at 2x.
  window.at(14000000, [&] {
    control.toggle_pause();
    paused_at = control.moment_us();
  });
  window.at(17000000, [&] {
    still_at = control.moment_us();
    control.step();
  });
  control.on_arrival([&](std::uint64_t moment) {
    if (control.ended()) return;
    steps.push_back(moment);
    seen.push_back(screen());
    if (steps.size() < 5) {
      control.step();
    } else {
      control.set_speed(Speed::kTwo);
      control.toggle_pause();
    }
  });
  const replay::ControlledRun run = play(control);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out_of_step, "");
  EXPECT_EQ(still_at, paused_at) << "the machine went on while paused";
  EXPECT_GE(paused_at, 13990000u);
  EXPECT_LE(paused_at, 14010000u);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_GT(steps[0], paused_at);
  for (std::size_t k = 1; k < steps.size(); ++k) {
    // In play a frame is the game's wait of 10 ms and the drawing around it.
    EXPECT_GT(steps[k], steps[k - 1]);
    EXPECT_LE(steps[k] - steps[k - 1], 30000u);
  }
  const auto straight = shots(steps);
  for (std::size_t k = 0; k < steps.size(); ++k)
    EXPECT_TRUE(seen[k] == straight[k]) << "step " << k << " at " << ms_text(steps[k]);
  // Three seconds held, then the rest at 2x.
  const std::uint64_t after = length() - steps.back();
  EXPECT_GE(window.now_us() + 1000, 17000000 + after / 2);
  EXPECT_LE(window.now_us(), 17000000 + after / 2 + 100000);
}

TEST_F(ReplayControls, SkipsWhilePausedKeepToTheirStepsForwardAndBack) {
  VirtualWindow window;
  ReplayControl control(window, length());
  const std::vector<std::int64_t> skips = {5000000, 5000000, 30000000, -5000000, -30000000};
  const std::vector<std::uint64_t> wanted = {5000000, 10000000, 40000000, 35000000, 5000000};
  std::vector<std::vector<std::uint32_t>> seen;
  std::vector<std::uint64_t> arrived;
  control.on_arrival([&](std::uint64_t moment) {
    if (control.ended()) return;
    seen.push_back(screen());
    arrived.push_back(moment);
    if (seen.size() < skips.size()) {
      control.skip(skips[seen.size()]);
    } else {
      control.set_paused(false);
      control.set_speed(Speed::kFastest);
    }
  });
  control.set_paused(true);
  control.skip(skips[0]);
  const replay::ControlledRun run = play(control);
  EXPECT_EQ(run.out_of_step, "");
  ASSERT_EQ(arrived.size(), wanted.size());
  const auto straight = shots(wanted);
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    EXPECT_GE(arrived[k], wanted[k]);
    EXPECT_LT(arrived[k], wanted[k] + 100000);
    EXPECT_TRUE(seen[k] == straight[k]) << "skip " << k << " to " << ms_text(wanted[k]);
  }
}

}  // namespace
}  // namespace quellix::testing
