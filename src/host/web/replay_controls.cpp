/*
 * Passes each turn the replay gives its window on to the page's host, then answers the page. An
 * answer first empties the page's command queue into the attached control, then compares the
 * replayed input with what the page last heard, and reports when something changed or enough time
 * has passed. Commands go first so that the report already shows their effect. Times are
 * milliseconds on the page's side and microseconds on the control's.
 */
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
// A click's mark stays this long of the replay's time, as the window shows it.
constexpr std::uint64_t kMarkUs = 1000000;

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
// marks: button, x (the driver's, 0..639), y of each recent press, count of them.
EM_JS(void, js_replay_input, (int buttons, const std::uint16_t* marks, int count), {
  if (!Quellix.replayInput) return;
  var list = [];
  for (var i = 0; i < count; ++i) {
    // A pointer here is a byte address, so halving it gives the index into the 16-bit heap; the
    // third mark (i = 2) starts 6 elements on.
    var at = (marks >> 1) + 3 * i;
    list.push({ button: HEAPU16[at], x: HEAPU16[at + 1], y: HEAPU16[at + 2] });
  }
  Quellix.replayInput(buttons, list);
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
  // Until a control is attached, commands stay in the page's queue.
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
        // The sign survives the change of unit: -5000 ms becomes -5000000 us.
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
        // Zero and below mean the start; a negative double must not reach the unsigned cast, whose
        // result would be undefined.
        control.jump_to(value > 0 ? static_cast<std::uint64_t>(value * 1000) : 0);
        break;
      default:
        break;
    }
  }
  const replay::ReplayedInput& input = control.input();
  const std::uint64_t last_press = input.presses.empty() ? 0 : input.presses.back().at_us;
  // The count alone would miss a new press that takes an old one's place, so the last press's time
  // is compared too.
  if (input.buttons != told_buttons_ || input.presses.size() != told_presses_ ||
      last_press != told_press_at_us_)
    changed = true;
  const double now = page_now_ms();
  // The initial told_ms_ of -1 lets the first report through. After one at 1000 ms, an unchanged
  // replay is silent at 1060 and reported at 1100.
  if (!changed && told_ms_ >= 0 && now - told_ms_ < kTellEveryMs) return;
  told_ms_ = now;
  const std::uint64_t moment = control.moment_us();
  tell_input(moment);
  js_replay_state(
      static_cast<double>(moment) / 1000, static_cast<double>(control.length_us()) / 1000,
      replay::speed_name(control.speed()), control.paused() ? 1 : 0, control.ended() ? 1 : 0);
}

void PageReplayWindow::tell_input(std::uint64_t moment_us) {
  const replay::ReplayedInput& input = control_->input();
  told_buttons_ = input.buttons;
  told_presses_ = input.presses.size();
  told_press_at_us_ = input.presses.empty() ? 0 : input.presses.back().at_us;
  std::uint16_t marks[3 * replay::ReplayedInput::kPressesKept] = {};
  int count = 0;
  for (const replay::ReplayedInput::Press& press : input.presses) {
    if (count == static_cast<int>(replay::ReplayedInput::kPressesKept)) break;
    // Later presses are ruled out first, since the unsigned subtraction would wrap. A press at
    // 2000000 us shows up to 2999999 and is gone at 3000000.
    if (press.at_us > moment_us || moment_us - press.at_us >= kMarkUs) continue;
    marks[3 * count] = press.button;
    marks[3 * count + 1] = press.x;
    marks[3 * count + 2] = press.y;
    ++count;
  }
  // The page's function copies the marks into its own list before returning, so a stack array is
  // enough.
  js_replay_input(input.buttons, marks, count);
}

}  // namespace quellix::web
