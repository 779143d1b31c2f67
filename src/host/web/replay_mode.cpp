#include "replay_mode.h"

#include <emscripten.h>

#include <optional>

#include "exit_status.h"
#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "page_bridge.h"
#include "player.h"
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

}  // namespace

ReplayEnd play_recording(const replay::Recording& recording, pc::Host& pace,
                         const fs::path& pictures_from) {
  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(pictures_from, recording.header);
  } catch (const fs::filesystem_error& e) {
    return {common::kStatusStopped, std::string("no folder to replay it in: ") + e.what()};
  }
  replay::Player player(recording, &pace);
  ReplayEnd end;
  end.status =
      common::run_on_fresh_machine(player, recording.header.start, [] { quellix::main(); });
  if (const std::string lost = player.out_of_step(); !lost.empty()) {
    end.status = replay::kStatusOutOfStep;
    end.message = "the replay went out of step: " + lost;
  }
  return end;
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
  WebHost host;
  const ReplayEnd end = play_recording(*read.recording, host, pictures_from);
  host.present();
  js_replay_ended(end.status, end.message.c_str());
  return end.status;
}

}  // namespace quellix::web
