#include "script_mode.h"

#include "exit_status.h"
#include "game.h"
#include "page_bridge.h"
#include "runner.h"

namespace quellix::web {

namespace {

using common::kStatusUsage;
// How long the script's run may keep the page before it gets a turn (and a picture).
constexpr double kTurnMs = 30;

// The headless host's clock and script; now and then the page gets its turn, which changes
// nothing in the run: the clock moves only as the program enters the PC.
class PageScriptHost : public headless::ScriptHost {
 public:
  using ScriptHost::ScriptHost;

  void poll() override {
    ScriptHost::poll();
    turn();
  }
  void wait_until(std::uint64_t until_us) override {
    ScriptHost::wait_until(until_us);
    turn();
  }
  void idle() override {
    ScriptHost::idle();
    turn();
  }

  void present(bool now = false) {
    pc::render(frame_);
    show_frame(frame_, now);
  }

 private:
  void turn() {
    if (page_now_ms() - last_turn_ms_ < kTurnMs) return;
    present();
    sleep_ms(0);
    last_turn_ms_ = page_now_ms();
  }

  double last_turn_ms_ = page_now_ms();
  pc::Frame frame_;
};

}  // namespace

int run_script(const std::string& script_text, const std::string& time_text) {
  const headless::ParseResult parsed = headless::parse_script(script_text);
  if (parsed.error) {
    const std::string message =
        "script line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    show_failure(message);
    script_finished(kStatusUsage, message);
    return kStatusUsage;
  }
  const auto start = common::parse_time_of_day(time_text);
  if (!start) {
    const std::string message = "not a time of day HH:MM:SS[.hh]: " + time_text;
    show_failure(message);
    script_finished(kStatusUsage, message);
    return kStatusUsage;
  }
  headless::RunOptions options;
  options.start = *start;
  // There is no disk to write a PNG to: the picture stays with the page under its file name, at
  // the frame's own size with the scale it asked for beside it.
  options.keep_shot = [](const std::string& file, const pc::Frame& frame, int scale, std::string&) {
    keep_shot(file, frame, scale);
    return true;
  };
  PageScriptHost host(parsed.script, options);
  const headless::RunResult result = headless::run(host, [] { quellix::main(); });
  // The canvas ends on the screen as the script left it.
  host.present(true);
  script_finished(result.status, result.message);
  return result.status;
}

}  // namespace quellix::web
