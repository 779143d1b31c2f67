#include "recording_run.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data_files.h"
#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "hiscore_recordings.h"
#include "page_bridge.h"
#include "recorder.h"
#include "recording_cut_off.h"
#include "recording_folder.h"
#include "recording_names.h"
#include "time_of_day.h"

namespace quellix::web {

namespace fs = std::filesystem;
using common::kRecordingsFolder;

namespace {

// Written as the game goes outside the player's folder, so that a store of the folder during
// the game (a hi-score saved) never keeps half a recording; it moves in once whole.
const fs::path kUnfinished = "/recording.unfinished";
// The page's clock is real time, as the window's: the moment each call came back is kept to
// the millisecond, as the desktop keeps it.
constexpr std::uint32_t kCallClockUs = 1000;

// clang-format off
// The program writes stored blocks only; the page packs the file with the browser's deflate
// on its way into the player's folder (page/replay_files.js).
EM_ASYNC_JS(int, js_pack_recording, (const char* from, const char* to), {
  try {
    await Module.packRecording(UTF8ToString(from), UTF8ToString(to));
    return 1;
  } catch (error) {
    console.error('quellix: this game is not recorded: ' + error.message);
    return 0;
  }
});
EM_JS(void, js_recording_kept, (const char* file, const char* name), {
  if (Quellix.recordingKept) Quellix.recordingKept(UTF8ToString(file), UTF8ToString(name));
});
// The game in progress, kept in the browser's storage as it goes (page/games_in_progress.js).
EM_JS(void, js_game_started, (const char* file, int year, int month, int day, int hour,
                              int minute, int second), {
  if (Module.gameStarted)
    Module.gameStarted(UTF8ToString(file), [year, month, day, hour, minute, second]);
});
EM_JS(void, js_game_flushed, (), {
  if (Module.gameFlushed) Module.gameFlushed();
});
EM_ASYNC_JS(void, js_game_kept, (int whole), {
  if (Module.gameKept) await Module.gameKept(!!whole);
});
// clang-format on

void not_recorded(const std::string& why) {
  std::cerr << "quellix: this game is not recorded: " << why << '\n';
}

// The game reads its table as it leaves the title screen for the first level, and not before:
// a run that never opened it showed the title and no game, and is not kept.
bool a_game_was_played() { return pc::program_opened(common::kScoreFile); }

// Each entry the run put into the table keeps a copy of its recording for as long as the entry
// is there; those whose entries have fallen out go. Returns the name the player typed for the
// table, if the game entered it.
std::string keep_hiscores(const fs::path& recording, const std::optional<std::string>& table_before,
                          FolderChanges& changes) {
  std::error_code ec;
  const auto table_now = replay::read_whole(common::kScoreFile);
  if (!table_now) return {};
  std::string name;
  const std::vector<TableRow> now = table_rows(*table_now);
  fs::create_directories(kHiscoreRecordingsFolder, ec);
  changes.written.emplace_back(kHiscoreRecordingsFolder);
  for (const TableRow& row : rows_added(table_rows(table_before.value_or("")), now)) {
    const fs::path copy = fs::path(kHiscoreRecordingsFolder) /
                          hiscore_recording_name(recording.filename().string(), row);
    fs::copy_file(recording, copy, fs::copy_options::overwrite_existing, ec);
    if (name.empty()) name = row.name;
    if (ec)
      not_recorded(copy.string() + ": " + ec.message());
    else
      changes.written.push_back(copy);
  }
  for (const std::string& gone : hiscores_to_prune(names_in(kHiscoreRecordingsFolder), now)) {
    const fs::path file = fs::path(kHiscoreRecordingsFolder) / gone;
    if (fs::remove(file, ec)) changes.removed.push_back(file);
  }
  return name;
}

// True when the recording is in the player's folder.
bool keep(const std::tm& local, const std::optional<std::string>& table_before) {
  std::error_code ec;
  fs::create_directories(kRecordingsFolder, ec);
  if (ec) {
    not_recorded(std::string(kRecordingsFolder) + ": " + ec.message());
    return false;
  }
  const fs::path name = new_recording_name(local);
  if (!js_pack_recording(kUnfinished.c_str(), name.c_str())) return false;
  FolderChanges changes;
  changes.written.emplace_back(kRecordingsFolder);
  changes.written.push_back(name);
  const std::string player = keep_hiscores(name, table_before, changes);
  prune_recordings(changes);
  store_changes(changes);
  js_recording_kept((fs::current_path() / name).c_str(), player.c_str());
  return true;
}

void run_program() { quellix::main(); }

}  // namespace

int play_recorded(WebHost& host) {
  // What earlier tabs lost when they closed in the middle is kept before this game begins.
  keep_cut_off_games();
  std::tm local{};
  // The PC's clock starts at the local time of day, as a DOS machine's does at boot.
  const common::TimeOfDay start = common::local_time_of_day(&local);
  const replay::Header header = replay::describe_start(".", start, kCallClockUs);
  std::optional<replay::Recorder> recorder;
  recorder.emplace(host, kUnfinished, header);
  if (!recorder->error().empty()) {
    // A game is worth playing even when it cannot be kept.
    not_recorded(recorder->error());
    recorder.reset();
    const int status = common::run_on_fresh_machine(host, start, run_program);
    host.present();
    return status;
  }
  // Once the run is a game, what the recorder has flushed goes to the browser's storage too, at
  // most about a second behind: a tab closed in the middle keeps what it played.
  bool in_progress = false;
  recorder->on_flush([&] {
    if (!in_progress) {
      if (!a_game_was_played()) return;
      in_progress = true;
      js_game_started(kUnfinished.c_str(), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec);
    }
    js_game_flushed();
  });
  const int status = common::run_on_fresh_machine(*recorder, start, run_program);
  // The game's last words are on the text screen: they stay on the canvas.
  host.present();
  if (!recorder->finish()) {
    not_recorded(recorder->error());
  } else if (a_game_was_played()) {
    const int failures = store_failures();
    const bool kept = keep(local, header.scores);
    // Its pieces in the storage go once it is kept whole; otherwise they stay, and a later page
    // keeps what there is of it.
    js_game_kept(kept && store_failures() == failures ? 1 : 0);
  }
  std::error_code ec;
  fs::remove(kUnfinished, ec);
  return status;
}

}  // namespace quellix::web
