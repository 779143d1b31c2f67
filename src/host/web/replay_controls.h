// The page's side of a replay's controls (replay_control.h): the commands its keys, buttons and
// timeline queue (page/replay_controls.js), taken whenever the replay gives the page its turn,
// and what the page shows of the replay (the time, the length, the speed, paused or not).
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine.h"
#include "replay_control.h"

namespace quellix::web {

// The window a controlled replay waits on in the page: the page's host, and after each of its
// calls the page's commands and a word to the page of where the replay is.
class PageReplayWindow : public pc::Host {
 public:
  explicit PageReplayWindow(pc::Host& host) : host_(host) {}
  void attach(replay::ReplayControl& control) { control_ = &control; }

  std::uint64_t now_us() override { return host_.now_us(); }
  std::uint64_t peek_now_us() override { return host_.peek_now_us(); }
  void poll() override;
  void wait_until(std::uint64_t until_us) override;
  void idle() override;
  void file_saved(const char* name) override { host_.file_saved(name); }

  // Takes the page's commands and tells it where the replay is, now.
  void answer_page();

 private:
  void tell_input(std::uint64_t moment_us);

  pc::Host& host_;
  replay::ReplayControl* control_ = nullptr;
  double told_ms_ = -1;
  // The replayed input as the page last heard it: a change is told at once, not at the next
  // tenth of a second, so that a short press shows.
  std::uint16_t told_buttons_ = 0;
  std::size_t told_presses_ = 0;
  std::uint64_t told_press_at_us_ = 0;
};

// The page: a replay of length_ms begins, under its controls; it has ended (and stands on its
// last screen), or goes on again.
void show_replay_started(double length_ms);
void show_replay_going_on();

}  // namespace quellix::web
