#include "replay_control.h"

#include <algorithm>

#include "exit_status.h"
#include "fresh_machine.h"
#include "player.h"

namespace quellix::replay {

namespace {

// The longest the window is left to wait in one go while a call is paced: a command given
// meanwhile (a pause in the middle of the game's two-second wait at a level's end, at a quarter
// of the speed) takes effect within this.
constexpr std::uint64_t kSliceUs = 20000;

constexpr Speed kSlowest = Speed::kQuarter;

// Sees the input the player lets through to the machine, which is the recording's only: taps
// stack, and the player asks the one before it only for what it delivers itself.
class InputWatch : public pc::InputTap {
 public:
  explicit InputWatch(ReplayControl& control)
      : control_(control), previous_(pc::attach_input_tap(this)) {}
  ~InputWatch() override { pc::attach_input_tap(previous_); }
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  bool scancode(std::uint8_t byte) override { return !previous_ || previous_->scancode(byte); }
  bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) override {
    if (previous_ && !previous_->mouse(buttons, x, y)) return false;
    control_.input_seen(buttons, x, y);
    return true;
  }

 private:
  ReplayControl& control_;
  pc::InputTap* previous_;
};

}  // namespace

const char* speed_name(Speed speed) {
  switch (speed) {
    case Speed::kQuarter:
      return "1/4x";
    case Speed::kHalf:
      return "1/2x";
    case Speed::kOne:
      return "1x";
    case Speed::kTwo:
      return "2x";
    case Speed::kFour:
      return "4x";
    case Speed::kEight:
      return "8x";
    case Speed::kFastest:
      break;
  }
  return "max";
}

ReplayControl::Ratio ReplayControl::ratio(Speed speed) {
  switch (speed) {
    case Speed::kQuarter:
      return {1, 4};
    case Speed::kHalf:
      return {1, 2};
    case Speed::kOne:
      return {1, 1};
    case Speed::kTwo:
      return {2, 1};
    case Speed::kFour:
      return {4, 1};
    case Speed::kEight:
      return {8, 1};
    case Speed::kFastest:
      break;
  }
  return {1, 0};
}

ReplayControl::ReplayControl(pc::Host& window, std::uint64_t length_us)
    : window_(window), length_us_(length_us) {}

template <typename F>
void ReplayControl::on_window(F&& call) {
  try {
    call();
  } catch (const pc::ProgramEnd&) {
    // The window was closed: the run ends there, and it is no fault of the recording's.
    closed_ = true;
    throw;
  }
}

bool ReplayControl::paced() const {
  return !paused_ && !stepping_ && !seeking_ && !ended_ && speed_ != Speed::kFastest;
}

std::uint64_t ReplayControl::moment_us() {
  if (!paced()) return moment_;
  const Ratio r = ratio(speed_);
  const std::uint64_t now = window_.peek_now_us();
  const std::uint64_t since = now > anchor_window_ ? now - anchor_window_ : 0;
  const std::uint64_t shown = anchor_moment_ + since * r.num / r.den;
  return std::max(moment_, std::min(shown, std::max(waiting_for_, moment_)));
}

void ReplayControl::anchor_at(std::uint64_t moment) {
  anchor_moment_ = moment;
  anchor_window_ = window_.peek_now_us();
}

void ReplayControl::reanchor() { anchor_at(moment_us()); }

void ReplayControl::toggle_pause() { set_paused(!paused_); }

void ReplayControl::set_paused(bool paused) {
  reanchor();
  if (paused_ != paused) stepping_ = false;
  paused_ = paused;
}

void ReplayControl::step() {
  reanchor();
  paused_ = true;
  stepping_ = !ended_;
}

void ReplayControl::set_speed(Speed speed) {
  reanchor();
  speed_ = speed;
}

void ReplayControl::faster() {
  if (speed_ != Speed::kFastest) set_speed(static_cast<Speed>(static_cast<int>(speed_) + 1));
}

void ReplayControl::slower() {
  if (speed_ != kSlowest) set_speed(static_cast<Speed>(static_cast<int>(speed_) - 1));
}

void ReplayControl::skip(std::int64_t us) {
  // From the moment asked for while the replay still stands where that jump brought it (paused
  // there): skips in a row keep to their steps, 5 s and 10 s, not 5 s and the frame after it.
  const bool standing = paused_ && !stepping_ && arrived_ && moment_ == arrived_at_;
  const std::uint64_t from = seeking_ || standing ? target_us_ : moment_us();
  if (us < 0) {
    const auto back = static_cast<std::uint64_t>(-us);
    jump_to(from > back ? from - back : 0);
  } else {
    jump_to(from + static_cast<std::uint64_t>(us));
  }
}

void ReplayControl::jump_to(std::uint64_t us) {
  us = std::min(us, length_us_);
  stepping_ = false;
  // At the end the last screen stays; a jump forward from there has nowhere to go.
  if (ended_ && us >= moment_) return;
  if (us < moment_ || rerun_) rerun_ = true;
  target_us_ = us;
  seeking_ = true;
}

void ReplayControl::begin_run() {
  rerun_ = false;
  ended_ = false;
  closed_ = false;
  moment_ = 0;
  waiting_for_ = 0;
  arrived_ = false;
  input_ = {};
  anchor_at(0);
}

void ReplayControl::end_run(bool by_window) {
  seeking_ = false;
  stepping_ = false;
  if (by_window) return;
  ended_ = true;
  moment_ = std::max(moment_, length_us_);
  if (on_arrival_) on_arrival_(moment_);
}

void ReplayControl::reached(std::uint64_t clock_after, Event call) {
  if (on_call_) on_call_(clock_after);
  if (seeking_ && !rerun_ && clock_after >= target_us_) {
    // The picture now on the machine's screen is the one a straight replay shows at the moment.
    seeking_ = false;
    moment_ = std::max(moment_, clock_after);
    arrived_ = true;
    arrived_at_ = moment_;
    anchor_at(moment_);
    if (on_arrival_) on_arrival_(moment_);
  } else if (stepping_ && (call == Event::kWait || call == Event::kIdle)) {
    stepping_ = false;
    arrived_ = false;
    moment_ = std::max(moment_, clock_after);
    anchor_at(moment_);
    if (on_arrival_) on_arrival_(moment_);
  }
}

void ReplayControl::input_seen(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  const std::uint16_t pressed = buttons & static_cast<std::uint16_t>(~input_.buttons);
  for (std::uint16_t bit = 1; bit <= 4; bit = static_cast<std::uint16_t>(bit << 1)) {
    if (!(pressed & bit)) continue;
    if (input_.presses.size() == ReplayedInput::kPressesKept)
      input_.presses.erase(input_.presses.begin());
    input_.presses.push_back({bit, x, y, moment_});
  }
  input_.buttons = buttons;
  input_.x = x;
  input_.y = y;
}

void ReplayControl::poll() {
  on_window([&] { window_.poll(); });
}

void ReplayControl::idle() {
  on_window([&] { window_.idle(); });
}

void ReplayControl::wait_until(std::uint64_t clock_us) {
  waiting_for_ = clock_us;
  for (;;) {
    // Thrown through the game to the run's driver, which starts the run again; nothing of the
    // game catches it.
    if (rerun_) throw pc::ProgramEnd{common::kStatusStopped};
    // A jump or a step runs without the window: nothing is presented on the way.
    if (seeking_ || stepping_) break;
    if (paused_) {
      // The window shows the frame and answers its player until a command comes.
      on_window([&] { window_.idle(); });
      continue;
    }
    if (speed_ == Speed::kFastest) {
      on_window([&] { window_.poll(); });
      break;
    }
    const Ratio r = ratio(speed_);
    const std::uint64_t ahead = clock_us > anchor_moment_ ? clock_us - anchor_moment_ : 0;
    const std::uint64_t due = anchor_window_ + ahead * r.den / r.num;
    const std::uint64_t now = window_.peek_now_us();
    if (now >= due) {
      on_window([&] { window_.poll(); });
      break;
    }
    on_window([&] { window_.wait_until(std::min(due, now + kSliceUs)); });
  }
  moment_ = std::max(moment_, clock_us);
  if (speed_ == Speed::kFastest || seeking_ || stepping_) anchor_at(moment_);
}

ControlledRun run_controlled(ReplayControl& control, const Recording& recording,
                             const std::function<void()>& program,
                             const std::function<void()>& before_run) {
  for (;;) {
    if (before_run) before_run();
    control.begin_run();
    ControlledRun run;
    {
      const InputWatch watch(control);
      Player player(recording, &control);
      player.on_call(
          [&](std::uint64_t clock_after, Event call) { control.reached(clock_after, call); });
      run.status = common::run_on_fresh_machine(player, recording.header.start, program);
      if (control.wants_rerun()) continue;
      run.closed_by_window = control.closed_by_window();
      if (!run.closed_by_window) run.out_of_step = player.out_of_step();
    }
    control.end_run(run.closed_by_window);
    return run;
  }
}

}  // namespace quellix::replay
