// The headless host: a virtual clock that moves only when the program enters the PC, and an
// input script whose actions are delivered when the clock reaches them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exit_status.h"
#include "machine.h"
#include "script.h"
#include "time_of_day.h"

namespace quellix::headless {

// How far each poll and idle moves the clock. Every entry into the PC costs time, so no loop
// that waits for input can stall a script, and a busy loop sees about ten polls a millisecond.
// A frame of play enters the PC twice besides its 10 ms wait, so it lasts 10.2 ms of virtual
// time, as long as a frame in the desktop window does (10.1 to 10.2 ms, from its recordings).
inline constexpr std::uint64_t kStepUs = 100;
inline constexpr std::uint64_t kDefaultLimitUs = 3600ULL * 1000000;
// Exit status when the host, not the program, cut the run short (time limit, a shot that could
// not be written); a replay out of step has a status of its own (common::kStatusOutOfStep).
inline constexpr int kStatusStopped = common::kStatusStopped;

// Keeps a script's shot: the machine's picture, under the file name the script gave it and with
// the scale it asked for. False, with error set, when it cannot.
using ShotKeeper = std::function<bool(const std::string& file, const pc::Frame& frame, int scale,
                                      std::string& error)>;

struct RunOptions {
  common::TimeOfDay start;
  // Where shots go: the headless program writes PNG files, the page keeps the pictures. With
  // none, a shot stops the run.
  ShotKeeper keep_shot;
  std::uint64_t step_us = kStepUs;
  std::uint64_t limit_us = kDefaultLimitUs;  // virtual time after which the run is stopped
};

class ScriptHost : public pc::Host {
 public:
  ScriptHost(Script script, const RunOptions& options);

  std::uint64_t now_us() override { return now_; }
  void poll() override { advance_to(now_ + step_us_); }
  void wait_until(std::uint64_t until_us) override;
  void idle() override { advance_to(now_ + step_us_); }

  // Why the host stopped the run early; empty when it did not.
  const std::string& stop_message() const { return stop_message_; }
  const common::TimeOfDay& start() const { return start_; }

 private:
  void advance_to(std::uint64_t target_us);
  void run(const Action& action);
  [[noreturn]] void stop(std::string message);

  Script script_;
  common::TimeOfDay start_;
  ShotKeeper keep_shot_;
  std::uint64_t step_us_;
  std::uint64_t limit_us_;
  std::uint64_t now_ = 0;
  std::size_t next_ = 0;  // first action not yet run
  std::uint16_t buttons_ = 0;
  int mouse_x_ = 0;  // driver units
  int mouse_y_ = 0;
  std::string stop_message_;
};

struct RunResult {
  int status = 0;
  std::string message;  // the host's reason for stopping early, if it did
};

// Runs program on a fresh machine driven by host: attaches the host, resets the machine, sets
// the clock to the host's start time and calls program. Ends when the program does (its exit
// status, 0 when it returns) or when the script is over (status 0), whichever comes first.
RunResult run(ScriptHost& host, const std::function<void()>& program);
// The same with another host attached to the machine in its place: one that wraps it.
RunResult run(ScriptHost& host, pc::Host& attached, const std::function<void()>& program);
RunResult run(const Script& script, const RunOptions& options,
              const std::function<void()>& program);

}  // namespace quellix::headless
