#include "replay_mode.h"

#include <emscripten.h>

#include <optional>

#include "exit_status.h"
#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "page_bridge.h"
#include "player.h"
#include "replay_control.h"
#include "replay_controls.h"
#include "scratch_folder.h"
#include "web_host.h"

namespace quellix::web {

namespace fs = std::filesystem;

namespace {

// clang-format off
EM_JS(void, js_replay_ended, (int status, const char* message), {
  Quellix.replayEnded(status, UTF8ToString(message));
});
// clang-format on

void run_program_afresh() {
  // Going back in a replay runs the game again in this same program.
  quellix::fresh_load();
  quellix::main();
}

}  // namespace

ReplayEnd play_recording(const replay::Recording& recording, WebHost& host,
                         const fs::path& pictures_from) {
  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(pictures_from, recording.header);
  } catch (const fs::filesystem_error& e) {
    return {common::kStatusStopped, std::string("no folder to replay it in: ") + e.what()};
  }
  PageReplayWindow window(host);
  replay::ReplayControl control(window, recording.end_us);
  window.attach(control);
  show_replay_started(static_cast<double>(recording.end_us) / 1000);
  ReplayEnd end;
  try {
    for (;;) {
      const replay::ControlledRun run =
          replay::run_controlled(control, recording, run_program_afresh,
                                 [&] { scratch->put_scores_back(recording.header); });
      end.status = run.status;
      if (!run.out_of_step.empty()) {
        end.status = replay::kStatusOutOfStep;
        end.message = "the replay went out of step: " + run.out_of_step;
      }
      if (run.closed_by_window || !end.message.empty()) return end;
      // It stays on its last screen under the page's sign until the page goes back into it
      // (again from the start, or the timeline).
      host.present();
      js_replay_ended(end.status, "");
      window.answer_page();
      while (!control.wants_rerun()) window.idle();
      show_replay_going_on();
    }
  } catch (const fs::filesystem_error& e) {
    return {common::kStatusStopped, std::string("cannot replay it again: ") + e.what()};
  }
}

int run_replay_mode(const fs::path& file, const fs::path& pictures_from) {
  replay::RecordingRead read = replay::read_recording(file);
  std::string refused = read.error;
  if (read.recording) refused = replay::check_pictures(read.recording->header, pictures_from);
  if (!refused.empty()) {
    show_failure("This recording cannot be played: " + refused + ".");
    return common::kStatusRefused;
  }
  // A file from a stranger is read once and let go: the replay needs only its events.
  std::error_code ec;
  fs::remove(file, ec);
  // No stored folder: a replay keeps nothing in the player's storage.
  WebHost host{fs::path()};
  const ReplayEnd end = play_recording(*read.recording, host, pictures_from);
  // Only a replay that could not go on comes back here: it says why under the sign.
  host.present();
  js_replay_ended(end.status, end.message.c_str());
  return end.status;
}

}  // namespace quellix::web
