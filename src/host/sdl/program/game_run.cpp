#include "game_run.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "exit_status.h"
#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "hiscore_recordings.h"
#include "player.h"
#include "png_writer.h"
#include "recorder.h"
#include "recordings.h"
#include "replay_control.h"
#include "scratch_folder.h"
#include "time_of_day.h"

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

int play_unrecorded(SdlHost& host, const common::TimeOfDay& start, const std::string& why) {
  // A game is worth playing even when it cannot be kept.
  std::cerr << "quellix: this game is not recorded: " << why << '\n';
  const int status = common::run_on_fresh_machine(host, start, run_program);
  write_final_screen();
  return status;
}

// The game reads its table of scores as it leaves the title screen for the first level, and
// not before: a run whose machine never opened the table showed the title and no game, and its
// recording would only push a game out of the newest kept.
bool a_game_was_played() { return pc::program_opened(common::kScoreFile); }

int play_recorded(SdlHost& host) {
  // A game killed while it saved its table may have left the save's temporary behind.
  pc::remove_stale_temporaries(common::kScoreFile);
  std::tm local{};
  // The PC's clock starts at the local time of day, as a DOS machine's does at boot.
  const common::TimeOfDay start = common::local_time_of_day(&local);
  std::optional<NewRecording> file;
  try {
    fs::create_directories(kRecordingsFolder);
    remove_stale_recordings(kRecordingsFolder);
    file.emplace(kRecordingsFolder, local);
  } catch (const fs::filesystem_error& e) {
    return play_unrecorded(host, start, e.what());
  }
  std::optional<replay::Recorder> recorder;
  const replay::Header header = replay::describe_start(".", start, kCallClockUs);
  recorder.emplace(host, file->file(), header);
  if (!recorder->error().empty()) {
    const std::string why = file->file().string() + ": " + recorder->error();
    recorder.reset();
    file.reset();
    return play_unrecorded(host, start, why);
  }
  // Once the run is a game, a crash must not lose it: the file on disk is never more than a
  // second behind, and is marked as a game's for a later start to keep.
  bool marked = false;
  recorder->on_flush([&] {
    if (marked || !a_game_was_played()) return;
    marked = true;
    try {
      file->mark_played();
    } catch (const fs::filesystem_error& e) {
      std::cerr << "quellix: " << e.what() << '\n';
    }
  });
  const int status = common::run_on_fresh_machine(*recorder, start, run_program);
  write_final_screen();
  // A recording that is not whole, or of no game, is not kept.
  if (!recorder->finish()) {
    std::cerr << "quellix: this game is not recorded: " << recorder->error() << '\n';
  } else if (a_game_was_played()) {
    try {
      const fs::path kept = file->keep();
      // A game that entered the hi-score table keeps its recording as long as its entry stays.
      keep_hiscore_recordings(kRecordingsFolder, header.scores,
                              replay::read_whole(common::kScoreFile), kept);
    } catch (const fs::filesystem_error& e) {
      std::cerr << "quellix: this game is not recorded: " << e.what() << '\n';
    }
  }
  return status;
}

void run_program_afresh() {
  // A replay that goes back runs the game again in this same process.
  quellix::fresh_load();
  quellix::main();
}

int play_back(SdlHost& host, const replay::Recording& recording, const std::string& name) {
  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(fs::current_path(), recording.header);
  } catch (const fs::filesystem_error& e) {
    // The host could not run it, as the headless replay says too.
    std::cerr << "quellix: no folder to replay in: " << e.what() << '\n';
    return common::kStatusStopped;
  }
  replay::ReplayControl control(host, recording.end_us);
  // The window shows the replay's overlay and takes its keys only while the control lives.
  struct Watching {
    SdlHost& host;
    ~Watching() { host.stop_watching(); }
  } watching{host};
  host.watch(control, name);
  replay::ControlledRun run;
  try {
    do {
      run = replay::run_controlled(control, recording, run_program_afresh,
                                   [&] { scratch->put_scores_back(recording.header); });
      // Closed in the middle, or gone its own way: nothing more to show.
      if (run.closed_by_window || !run.out_of_step.empty()) break;
    } while (host.stay_on_replay_end());
  } catch (const fs::filesystem_error& e) {
    write_final_screen();
    std::cerr << "quellix: cannot replay it again: " << e.what() << '\n';
    return common::kStatusStopped;
  }
  write_final_screen();
  if (!run.out_of_step.empty()) {
    std::cerr << "quellix: the replay went out of step: " << run.out_of_step << '\n';
    return replay::kStatusOutOfStep;
  }
  if (run.closed_by_window) {
    // The player closed it before its end: their choice, and nothing went wrong.
    std::cerr << "quellix: the replay was closed at machine time " << control.moment_us() / 1000
              << " ms of " << recording.end_us / 1000 << " ms\n";
  }
  return run.status;
}

}  // namespace

std::optional<replay::Recording> read_replay(const fs::path& file, const std::string& name) {
  replay::RecordingRead read = replay::read_recording(file);
  if (read.recording) {
    // Worth watching, as far as it goes; said before the window opens, where the player looks.
    if (read.recording->cut_off)
      std::cerr << "quellix: " << name << ": " << replay::cut_off_note(*read.recording) << '\n';
    return std::move(read.recording);
  }
  std::cerr << "quellix: " << name << ": " << read.error << '\n';
  return std::nullopt;
}

bool replay_fits_folder(const replay::Recording& recording, const std::string& name) {
  const std::string error = replay::check_pictures(recording.header, ".");
  if (error.empty()) return true;
  std::cerr << "quellix: " << name << ": " << error << '\n';
  return false;
}

int run_game(SdlHost& host, const replay::Recording* replay, const std::string& replay_name) {
  return replay ? play_back(host, *replay, replay_name) : play_recorded(host);
}

}  // namespace quellix::sdl
