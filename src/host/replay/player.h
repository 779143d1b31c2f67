// The replaying host: answers the machine from a recording, so the program meets the same
// clock and the same input, call for call, as when it was recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "event_stream.h"
#include "exit_status.h"
#include "machine.h"
#include "recording_file.h"

namespace quellix::replay {

// Exit status of a replay that the program and its recording no longer agree on; 3 is a run the
// host cut short (a time limit, a picture that could not be written).
inline constexpr int kStatusOutOfStep = common::kStatusOutOfStep;

class Player : public pc::Host, public pc::InputTap {
 public:
  // pace: a host to keep step with in real time and to show the run (a window), whose own
  // input is held back from the machine; nullptr: the recorded clock is the only clock.
  Player(const Recording& recording, pc::Host* pace);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Called at the start of every poll, wait and idle with the clock as it will be when the
  // call returns, and which of them it is, before anything of the call is delivered: the place
  // for a picture of what the program had drawn by that machine time.
  using CallHook = std::function<void(std::uint64_t clock_after, Event call)>;
  void on_call(CallHook hook) { on_call_ = std::move(hook); }

  std::uint64_t now_us() override;
  std::uint64_t peek_now_us() override { return clock_; }
  void poll() override { call(Event::kPoll); }
  void wait_until(std::uint64_t) override { call(Event::kWait); }
  void idle() override { call(Event::kIdle); }
  void file_saved(const char* name) override {
    if (pace_) pace_->file_saved(name);
  }

  bool scancode(std::uint8_t byte) override;
  bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) override;

  // The clock as far as the recording has come.
  std::uint64_t clock() const { return clock_; }
  // After the run: empty when the program used up the recording exactly; else where it went
  // its own way.
  std::string out_of_step() const;

 private:
  void call(Event event);
  void deliver_until(std::size_t offset);
  void move_past(const EventReader& ahead, std::size_t offset);
  [[noreturn]] void lost(const std::string& what);

  std::string_view events_;
  std::uint32_t call_clock_us_;
  EventReader reader_;
  pc::Host* pace_;
  pc::InputTap* previous_tap_;
  CallHook on_call_;
  std::uint64_t clock_ = 0;
  bool delivering_ = false;
  std::string lost_;
};

}  // namespace quellix::replay
