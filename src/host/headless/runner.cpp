/*
 * Drives the program by moving a virtual clock. Each poll, wait or idle ends in advance_to, which
 * runs the script's actions that have come due, in order, and sets the clock to the time reached.
 * The end of the script and the time limit both leave the program by throwing pc::ProgramEnd; for
 * a limit or a failed shot the reason is stored first, and the run functions copy it into their
 * result.
 */
#include "runner.h"

#include <algorithm>
#include <utility>

#include "fresh_machine.h"

namespace quellix::headless {

namespace {

// 3600000000 gives "3600 s" and 1500000 gives "1500 ms"; a part below a millisecond is dropped.
std::string duration_text(std::uint64_t us) {
  if (us % 1000000 == 0) return std::to_string(us / 1000000) + " s";
  return std::to_string(us / 1000) + " ms";
}

}  // namespace

ScriptHost::ScriptHost(Script script, const RunOptions& options)
    : script_(std::move(script)),
      start_(options.start),
      keep_shot_(options.keep_shot),
      step_us_(options.step_us),
      limit_us_(options.limit_us) {}

// A time already past leaves the clock where it is, but actions due now still run.
void ScriptHost::wait_until(std::uint64_t until_us) { advance_to(std::max(now_, until_us)); }

void ScriptHost::advance_to(std::uint64_t target_us) {
  // Capping at the limit keeps an action beyond it from running, even when one long wait would
  // jump over both.
  const std::uint64_t reach = std::min(target_us, limit_us_);
  // Each action runs with the clock at its own time, so what it records or shows is what the
  // program had drawn by then.
  while (next_ < script_.actions.size() && script_.actions[next_].at_us <= reach) {
    // The index moves on before the action runs, since a failed shot leaves by an exception.
    const Action& action = script_.actions[next_++];
    now_ = std::max(now_, action.at_us);
    run(action);
  }
  // Tested before the limit, so a script that ends exactly at the limit counts as finished, with
  // status 0.
  if (next_ == script_.actions.size() && script_.end_us <= reach) {
    now_ = std::max(now_, script_.end_us);
    throw pc::ProgramEnd{0};
  }
  now_ = std::max(now_, reach);
  if (target_us > limit_us_) {
    stop("virtual time limit of " + duration_text(limit_us_) + " reached");
  }
}

void ScriptHost::run(const Action& action) {
  using Kind = Action::Kind;
  switch (action.kind) {
    case Kind::kMouse:
      // The driver counts two units per screen pixel across.
      mouse_x_ = action.x * 2;
      mouse_y_ = action.y;
      break;
    case Kind::kButtonDown:
      buttons_ = static_cast<std::uint16_t>(buttons_ | action.button);
      break;
    case Kind::kButtonUp:
      // Only the named button's bits are cleared, so others stay held.
      buttons_ = static_cast<std::uint16_t>(buttons_ & ~action.button);
      break;
    case Kind::kKeyDown:
      for (std::uint8_t byte : common::make_bytes(action.key->key)) pc::deliver_scancode(byte);
      // Keys and shots return here and below; the mouse actions break out to report the position
      // and buttons together.
      return;
    case Kind::kKeyUp:
      for (std::uint8_t byte : common::break_bytes(action.key->key)) pc::deliver_scancode(byte);
      return;
    case Kind::kShot: {
      pc::Frame frame;
      pc::render(frame);
      std::string error;
      // Without a keeper the comma expression sets the error text and yields false, so the shot
      // stops the run like a failed write.
      const bool kept = keep_shot_ ? keep_shot_(action.file, frame, action.scale, error)
                                   : (error = "this host keeps no shots", false);
      if (!kept) {
        stop("line " + std::to_string(action.line) + ": cannot write " + action.file + ": " +
             error);
      }
      return;
    }
  }
  pc::set_mouse(buttons_, mouse_x_, mouse_y_);
}

void ScriptHost::stop(std::string message) {
  stop_message_ = std::move(message);
  throw pc::ProgramEnd{kStatusStopped};
}

RunResult run(const Script& script, const RunOptions& options,
              const std::function<void()>& program) {
  ScriptHost host(script, options);
  return run(host, program);
}

RunResult run(ScriptHost& host, const std::function<void()>& program) {
  return run(host, host, program);
}

RunResult run(ScriptHost& host, pc::Host& machine_host, const std::function<void()>& program) {
  RunResult result;
  result.status = common::run_on_fresh_machine(machine_host, host.start(), program);
  result.message = host.stop_message();
  return result;
}

}  // namespace quellix::headless
