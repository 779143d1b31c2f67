#include "replay_controls.h"

#include <emscripten.h>

#include "page_bridge.h"

namespace quellix::web {

namespace {

// The page's commands, as page/replay_controls.js numbers them.
enum Command : int {
  kNone = 0,
  kPause = 1,
  kSkip = 2,  // value: milliseconds, back when negative
  kFaster = 3,
  kSlower = 4,
  kStep = 5,
  kJump = 6,  // value: milliseconds from the start
};

// The page hears where the replay is this often at most; its timeline moves smoothly enough.
constexpr double kTellEveryMs = 100;

// clang-format off
EM_JS(int, js_take_replay_command, (double* value), {
  var queue = Quellix.replayCommands;
  if (!queue || queue.length === 0) return 0;
  var command = queue.shift();
  HEAPF64[value >> 3] = command.value || 0;
  return command.kind;
});
EM_JS(void, js_replay_state, (double moment_ms, double length_ms, const char* speed, int paused,
                              int ended), {
  if (Quellix.replayState)
    Quellix.replayState(moment_ms, length_ms, UTF8ToString(speed), !!paused, !!ended);
});
EM_JS(void, js_replay_started, (double length_ms), {
  if (Quellix.replayStarted) Quellix.replayStarted(length_ms);
});
EM_JS(void, js_replay_going_on, (), {
  if (Quellix.replayGoingOn) Quellix.replayGoingOn();
});
// clang-format on

}  // namespace

void show_replay_started(double length_ms) { js_replay_started(length_ms); }
void show_replay_going_on() { js_replay_going_on(); }

void PageReplayWindow::poll() {
  host_.poll();
  answer_page();
}

void PageReplayWindow::wait_until(std::uint64_t until_us) {
  host_.wait_until(until_us);
  answer_page();
}

void PageReplayWindow::idle() {
  host_.idle();
  answer_page();
}

void PageReplayWindow::answer_page() {
  if (!control_) return;
  replay::ReplayControl& control = *control_;
  double value = 0;
  bool changed = false;
  for (int command = js_take_replay_command(&value); command != kNone;
       command = js_take_replay_command(&value)) {
    changed = true;
    switch (command) {
      case kPause:
        control.toggle_pause();
        break;
      case kSkip:
        control.skip(static_cast<std::int64_t>(value * 1000));
        break;
      case kFaster:
        control.faster();
        break;
      case kSlower:
        control.slower();
        break;
      case kStep:
        control.step();
        break;
      case kJump:
        control.jump_to(value > 0 ? static_cast<std::uint64_t>(value * 1000) : 0);
        break;
      default:
        break;
    }
  }
  const double now = page_now_ms();
  if (!changed && told_ms_ >= 0 && now - told_ms_ < kTellEveryMs) return;
  told_ms_ = now;
  js_replay_state(static_cast<double>(control.moment_us()) / 1000,
                  static_cast<double>(control.length_us()) / 1000,
                  replay::speed_name(control.speed()), control.paused() ? 1 : 0,
                  control.ended() ? 1 : 0);
}

}  // namespace quellix::web
