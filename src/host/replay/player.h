// The replaying host: answers the machine from a recording, so the program meets the same
// clock and the same input, call for call, as when it was recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "event_stream.h"
#include "exit_status.h"
#include "machine.h"
#include "packed_stream.h"
#include "recording_file.h"

namespace quellix::replay {

// Exit status of a replay that the program and its recording no longer agree on; 3 is a run the
// host cut short (a time limit, a picture that could not be written).
inline constexpr int kStatusOutOfStep = common::kStatusOutOfStep;

class Player : public pc::Host, public pc::InputTap {
 public:
  // pace: a host to keep step with in real time and to show the run (a window), whose own
  // input is held back from the machine; nullptr: the recorded clock is the only clock.
  // recording must outlive the player. A player reads its recording from the start, unpacking
  // it as it goes; to play it again from the start, make another of the same Recording (the
  // file is not read again, and it costs no more than this first start).
  Player(const Recording& recording, pc::Host* pace);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Called at the start of every poll, wait and idle with the clock as it will be when the
  // call returns, and which of them it is, before anything of the call is delivered: the place
  // for a picture of what the program had drawn by that machine time.
  using CallHook = std::function<void(std::uint64_t clock_after, Event call)>;
  void on_call(CallHook hook) { on_call_ = std::move(hook); }

  std::uint64_t now_us() override {
    const CallAhead ahead = reader_.peek_call(Event::kNow);
    if (ahead.length == 0 || pace_) [[unlikely]]
      return now_slowly(ahead);
    reader_.take(Event::kNow, ahead);
    moved_on();
    return ahead.count;
  }
  std::uint64_t peek_now_us() override { return clock_; }
  void poll() override { call(Event::kPoll); }
  void wait_until(std::uint64_t) override { call(Event::kWait); }
  void idle() override { call(Event::kIdle); }
  void file_update_starting(const char* name) override {
    if (pace_) pace_->file_update_starting(name);
  }
  void file_saved(const char* name) override {
    if (pace_) pace_->file_saved(name);
  }
  void file_update_ended(const char* name) override {
    if (pace_) pace_->file_update_ended(name);
  }

  bool scancode(std::uint8_t byte) override;
  bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) override;

  // The clock as far as the recording has come.
  std::uint64_t clock() const { return clock_; }
  // After the run: empty when the program used up the recording exactly, or when the run
  // ended where a cut-off recording stops short, or the pace host ended it (stopped_by_host);
  // else where it went its own way.
  std::string out_of_step() const;
  // The pace host ended the run while the player waited on it (a window closed early).
  bool stopped_by_host() const { return stopped_by_host_; }
  // The run ended where its cut-off recording stops short.
  bool reached_cut() const { return reached_cut_; }

 private:
  // The commonest call by far, here so that each of the machine's calls has it inline: nothing
  // delivered in it, its end the next event, and nobody to show it to first (a hook, a pace
  // host). A replay run as fast as it goes makes hundreds of thousands of these a minute.
  void call(Event event) {
    const CallAhead ahead = reader_.peek_call(event);
    if (ahead.length == 0 || on_call_ || pace_) [[unlikely]]
      return call_slowly(event, ahead);
    reader_.take(event, ahead);
    moved_on();
  }
  void moved_on() {
    // Nothing before the event the player stands at is read again.
    stream_->release(reader_.offset());
    clock_ = reader_.clock();
  }
  // The rest: a call to show first, or one with input before it, or anything but the call.
  void call_slowly(Event event, const CallAhead& ahead);
  void call_with_input(Event event);
  std::uint64_t now_slowly(const CallAhead& ahead);
  std::uint64_t now_with_input();
  void deliver_until(std::uint64_t offset);
  void move_past(const EventReader& ahead, std::uint64_t offset);
  void keep_pace(std::uint64_t clock) {
    if (pace_) wait_on_pace(clock);
  }
  void wait_on_pace(std::uint64_t clock);
  // Where the recording has no next event: the end of a cut-off file ends the run, anything
  // else is a program that went its own way.
  [[noreturn]] void no_more(Event event, const std::optional<Decoded>& found);
  [[noreturn]] void lost(const std::string& what);

  std::uint32_t call_clock_us_;
  bool cut_off_;
  std::unique_ptr<PackedStream> stream_;
  EventReader reader_;
  pc::Host* pace_;
  pc::InputTap* previous_tap_;
  CallHook on_call_;
  std::uint64_t clock_ = 0;
  bool delivering_ = false;
  bool stopped_by_host_ = false;
  bool reached_cut_ = false;
  std::string lost_;
};

}  // namespace quellix::replay
