#include "game_run.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "header.h"
#include "peli.h"
#include "player.h"
#include "png_writer.h"
#include "recorder.h"
#include "recordings.h"
#include "run.h"
#include "scratch_folder.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

void run_program() { quellix::main(); }

// The window's clock is real time, and when a call into the PC came back matters to a replay
// only to the millisecond (docs/replay.md).
constexpr std::uint32_t kCallClockUs = 1000;

// For tests: the screen as the run left it, written as a PNG to the file this names.
constexpr const char* kFinalScreenVariable = "QUELLIX_FINAL_SCREEN";

void write_final_screen() {
  const char* file = std::getenv(kFinalScreenVariable);
  if (!file || !*file) return;
  pc::Frame frame;
  pc::render(frame);
  std::string error;
  if (!png::write_rgb(file, frame.width, frame.height, frame.rgb, 1, &error))
    std::cerr << "quellix: cannot write " << file << ": " << error << '\n';
}

// The PC's clock starts at the local time of day, as a DOS machine's does at boot.
replay::StartTime local_start(std::tm& local) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

int play_unrecorded(SdlHost& host, const replay::StartTime& start, const std::string& why) {
  // A game is worth playing even when it cannot be kept.
  std::cerr << "quellix: this game is not recorded: " << why << '\n';
  const int status = replay::run_machine(host, start, run_program);
  write_final_screen();
  return status;
}

int play_recorded(SdlHost& host) {
  // A game killed while it saved its table may have left the save's temporary behind.
  pc::remove_stale_temporaries(replay::kScoreFile);
  std::tm local{};
  const replay::StartTime start = local_start(local);
  fs::path file;
  try {
    file = make_room_for_recording(kRecordingsFolder, local);
  } catch (const fs::filesystem_error& e) {
    return play_unrecorded(host, start, e.what());
  }
  std::optional<replay::Recorder> recorder;
  recorder.emplace(host, file, replay::describe_start(".", start, kCallClockUs));
  if (!recorder->error().empty()) {
    const std::string why = file.string() + ": " + recorder->error();
    recorder.reset();
    std::error_code ignored;
    fs::remove(file, ignored);
    return play_unrecorded(host, start, why);
  }
  const int status = replay::run_machine(*recorder, start, run_program);
  write_final_screen();
  if (!recorder->finish())
    std::cerr << "quellix: " << file.string() << ": " << recorder->error() << '\n';
  return status;
}

int play_back(SdlHost& host, const replay::Recording& recording) {
  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(fs::current_path(), recording.header);
  } catch (const fs::filesystem_error& e) {
    std::cerr << "quellix: no folder to replay in: " << e.what() << '\n';
    return 1;
  }
  replay::Player player(recording, &host);
  const int status = replay::run_machine(player, recording.header.start, run_program);
  write_final_screen();
  if (const std::string lost = player.out_of_step(); !lost.empty()) {
    std::cerr << "quellix: the replay went out of step: " << lost << '\n';
    return replay::kStatusOutOfStep;
  }
  return status;
}

}  // namespace

std::optional<replay::Recording> open_replay(const fs::path& file, const std::string& name) {
  replay::RecordingRead read = replay::read_recording(file);
  std::string error = read.error;
  if (read.recording) error = replay::check_pictures(read.recording->header, ".");
  if (error.empty()) return std::move(read.recording);
  std::cerr << "quellix: " << name << ": " << error << '\n';
  return std::nullopt;
}

int run_game(SdlHost& host, const replay::Recording* replay) {
  return replay ? play_back(host, *replay) : play_recorded(host);
}

}  // namespace quellix::sdl
