// A player's controls over a replay, for every host that shows one: pause and go on, speeds from
// a quarter to as fast as the machine goes, a frame at a time, skips and jumps to any moment.
//
// There are no snapshots of the game to go back to. The machine is deterministic and a replay
// that shows nothing runs far faster than real time, so a jump back runs the recording again
// from the start on a fresh machine, unpresented, up to the moment, and shows that frame: the
// very picture a straight replay shows then. A jump forward runs on, unpresented, the same way.
// Speeds only change how the window's clock is mapped onto the recorded one; what the machine
// is told, and so every picture at a given machine time, stays the recording's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "event_stream.h"
#include "machine.h"
#include "recording_file.h"

namespace quellix::replay {

enum class Speed { kQuarter, kHalf, kOne, kTwo, kFour, kEight, kFastest };

// "1/4x", "1/2x", "1x", ... "8x", "max": as the overlays show it.
const char* speed_name(Speed speed);

// The input of the recorded run as the machine has received it so far: the buttons held, where
// the pointer is (driver coordinates, 0..639 and 0..199) and the latest presses.
struct ReplayedInput {
  struct Press {
    std::uint16_t button = 0;  // one bit of common::MouseButtons
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint64_t at_us = 0;  // machine time
  };
  static constexpr std::size_t kPressesKept = 8;
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::vector<Press> presses;  // oldest first
};

// The pace a Player keeps (Player(recording, &control)): it stands between the recording's clock
// and the host that shows the replay (window), whose clock is real time as that host counts it
// (one that stands still without focus, say), and whose poll, wait and idle pump its events and
// present. The commands come from that host's events, from inside those calls, and take effect
// at once: a command given from elsewhere takes effect at the replay's next call.
class ReplayControl : public pc::Host {
 public:
  ReplayControl(pc::Host& window, std::uint64_t length_us);

  // ---- commands ----
  void toggle_pause();
  void set_paused(bool paused);
  // While paused: on to the next frame, the next time the game waits out a frame or looks for
  // input, and paused there. While playing it pauses at that frame.
  void step();
  void faster();
  void slower();
  void set_speed(Speed speed);
  // Skips from the moment shown (or the moment a jump under way is going to), within the
  // recording.
  void skip(std::int64_t us);
  // To the moment of machine time, the recording's length at most; 0 is its start.
  void jump_to(std::uint64_t us);
  void toggle_input_shown() { input_shown_ = !input_shown_; }

  // ---- what to show ----
  bool paused() const { return paused_; }
  Speed speed() const { return speed_; }
  // The machine time on the window now (between the recorded calls while they are paced).
  std::uint64_t moment_us();
  std::uint64_t length_us() const { return length_us_; }
  // A jump is under way: the machine runs unpresented.
  bool seeking() const { return seeking_; }
  // The run has come to the recording's end and stands on its last screen.
  bool ended() const { return ended_; }
  // A jump back asked for: the run must start again (run_controlled does).
  bool wants_rerun() const { return rerun_; }
  const ReplayedInput& input() const { return input_; }
  bool input_shown() const { return input_shown_; }

  // Called with the moment each time a jump or a step arrives: the frame there is on the
  // machine's screen, and the window may show it at once.
  void on_arrival(std::function<void(std::uint64_t moment_us)> hook) {
    on_arrival_ = std::move(hook);
  }
  // Called at the start of every recorded call with the clock it ends at, as Player::on_call
  // is: what a picture at a moment of machine time is taken from.
  void on_call(std::function<void(std::uint64_t clock_after)> hook) { on_call_ = std::move(hook); }

  // ---- pc::Host, as the Player's pace ----
  std::uint64_t now_us() override { return moment_us(); }
  void poll() override;
  void wait_until(std::uint64_t clock_us) override;
  void idle() override;
  void file_saved(const char* name) override { window_.file_saved(name); }

  // ---- for run_controlled ----
  void begin_run();
  void reached(std::uint64_t clock_after, Event call);
  void input_seen(std::uint16_t buttons, std::uint16_t x, std::uint16_t y);
  void end_run(bool by_window);
  bool closed_by_window() const { return closed_; }

 private:
  struct Ratio {
    std::uint64_t num;
    std::uint64_t den;
  };
  static Ratio ratio(Speed speed);
  // Fixes the mapping at the moment the window shows now, before the pace changes.
  void reanchor();
  void anchor_at(std::uint64_t moment);
  bool paced() const;
  template <typename F>
  void on_window(F&& call);

  pc::Host& window_;
  std::uint64_t length_us_;
  std::function<void(std::uint64_t)> on_arrival_;
  std::function<void(std::uint64_t)> on_call_;

  Speed speed_ = Speed::kOne;
  bool paused_ = false;
  bool stepping_ = false;
  bool seeking_ = false;
  bool rerun_ = false;
  bool ended_ = false;
  bool closed_ = false;
  bool input_shown_ = true;
  std::uint64_t target_us_ = 0;
  bool arrived_ = false;  // the last jump arrived, at arrived_at_, and nothing moved since
  std::uint64_t arrived_at_ = 0;

  std::uint64_t moment_ = 0;       // the latest recorded clock the run has come to
  std::uint64_t waiting_for_ = 0;  // the clock of the call being paced
  std::uint64_t anchor_moment_ = 0;
  std::uint64_t anchor_window_ = 0;  // the window's clock at anchor_moment_

  ReplayedInput input_;
};

struct ControlledRun {
  int status = 0;
  // Empty when the program used the recording up exactly, or the window ended the run.
  std::string out_of_step;
  bool closed_by_window = false;
};

// Plays the recording under control on a fresh machine until the run ends by itself or the
// window ends it; a jump back starts it again from its start, each time after before_run (the
// host puts back the files the run may have changed). program must start from a fresh load of
// the game each time it is called.
ControlledRun run_controlled(ReplayControl& control, const Recording& recording,
                             const std::function<void()>& program,
                             const std::function<void()>& before_run);

}  // namespace quellix::replay
