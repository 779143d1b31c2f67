#include "recording_run.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data_files.h"
#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "page_bridge.h"
#include "recorder.h"
#include "recording_names.h"
#include "time_of_day.h"

namespace quellix::web {

namespace fs = std::filesystem;

namespace {

// Written as the game goes outside the player's folder, so that a store of the folder during
// the game (a hi-score saved) never keeps half a recording; it moves in once whole.
const fs::path kUnfinished = "/recording.unfinished";
// Where the page put the games of tabs that closed in the middle (page/games_in_progress.js):
// N.qrec, as far as it was kept, and N.start, the local time the game started.
const fs::path kCutOffFolder = "/cut-off";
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
EM_ASYNC_JS(void, js_cut_off_kept, (int number, const char* name, int forget), {
  if (Module.cutOffKept) await Module.cutOffKept(number, UTF8ToString(name), !!forget);
});
// How many stores have failed so far: one more after a keep says it did not reach the storage.
EM_JS(int, js_store_failures, (), { return Quellix.storeFailures || 0; });
// clang-format on

void not_recorded(const std::string& why) {
  std::cerr << "quellix: this game is not recorded: " << why << '\n';
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  return names;
}

// The game reads its table as it leaves the title screen for the first level, and not before:
// a run that never opened it showed the title and no game, and is not kept.
bool a_game_was_played() { return pc::program_opened(common::kScoreFile); }

// The recording's name in recordings/: the first of its second that no other holds.
fs::path new_name(const std::tm& local) {
  for (int sequence = 1;; ++sequence) {
    const fs::path name = fs::path(kRecordingsFolder) / recording_name(local, sequence);
    std::error_code ec;
    if (!fs::exists(name, ec)) return name;
  }
}

// What a kept game changed in the player's folder, for the storage to follow file by file.
struct Changes {
  std::vector<fs::path> written;
  std::vector<fs::path> removed;
  // The name the player typed for the table, if the game entered it.
  std::string name;
};

// Each entry the run put into the table keeps a copy of its recording for as long as the entry
// is there; those whose entries have fallen out go.
void keep_hiscores(const fs::path& recording, const std::optional<std::string>& table_before,
                   Changes& changes) {
  std::error_code ec;
  const auto table_now = replay::read_whole(common::kScoreFile);
  if (!table_now) return;
  const std::vector<TableRow> now = table_rows(*table_now);
  fs::create_directories(kHiscoreRecordingsFolder, ec);
  changes.written.emplace_back(kHiscoreRecordingsFolder);
  for (const TableRow& row : rows_added(table_rows(table_before.value_or("")), now)) {
    const fs::path copy = fs::path(kHiscoreRecordingsFolder) /
                          hiscore_recording_name(recording.filename().string(), row);
    fs::copy_file(recording, copy, fs::copy_options::overwrite_existing, ec);
    if (changes.name.empty()) changes.name = row.name;
    if (ec)
      not_recorded(copy.string() + ": " + ec.message());
    else
      changes.written.push_back(copy);
  }
  for (const std::string& gone : hiscores_to_prune(names_in(kHiscoreRecordingsFolder), now)) {
    const fs::path file = fs::path(kHiscoreRecordingsFolder) / gone;
    if (fs::remove(file, ec)) changes.removed.push_back(file);
  }
}

// The oldest of the dated recordings go, so that the newest kRecordingsKept remain.
void prune_recordings(Changes& changes) {
  std::error_code ec;
  for (const std::string& old : recordings_to_prune(names_in(kRecordingsFolder))) {
    const fs::path file = fs::path(kRecordingsFolder) / old;
    if (fs::remove(file, ec)) changes.removed.push_back(file);
  }
}

// Only what a game changed goes to the storage, never the folder as a whole: another tab may
// have kept games of its own there since this one loaded.
void store_changes(const Changes& changes) {
  for (const fs::path& file : changes.written) store_file(fs::absolute(file).string());
  for (const fs::path& file : changes.removed) forget_file(fs::absolute(file).string());
}

// True when the recording is in the player's folder.
bool keep(const std::tm& local, const std::optional<std::string>& table_before) {
  std::error_code ec;
  fs::create_directories(kRecordingsFolder, ec);
  if (ec) {
    not_recorded(std::string(kRecordingsFolder) + ": " + ec.message());
    return false;
  }
  const fs::path name = new_name(local);
  if (!js_pack_recording(kUnfinished.c_str(), name.c_str())) return false;
  Changes changes;
  changes.written.emplace_back(kRecordingsFolder);
  changes.written.push_back(name);
  keep_hiscores(name, table_before, changes);
  prune_recordings(changes);
  store_changes(changes);
  js_recording_kept((fs::current_path() / name).c_str(), changes.name.c_str());
  return true;
}

// The local time a game started, as the page kept it beside the game: "year month day hour
// minute second".
std::optional<std::tm> read_start(const fs::path& file) {
  std::ifstream in(file);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!(in >> year >> month >> day >> hour >> minute >> second)) return std::nullopt;
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
    return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  return local;
}

void not_kept(const std::string& why) {
  std::cerr << "quellix: a game cut off when its tab closed cannot be kept: " << why << '\n';
}

// Returns the name it was kept under; empty when it was not worth keeping (forget says whether
// its pieces go: not when the storage failed, and a later page may keep it yet).
std::string keep_cut_off(const fs::path& file, const fs::path& start, bool& forget) {
  forget = true;
  const std::optional<std::tm> local = read_start(start);
  if (!local) {
    not_kept("the time it started was not kept with it");
    return {};
  }
  // What the storage gives back is checked as any file from elsewhere: what cannot be
  // replayed is not kept.
  const replay::RecordingRead read = replay::read_recording(file);
  if (!read.recording) {
    not_kept(read.error);
    return {};
  }
  std::error_code ec;
  fs::create_directories(kRecordingsFolder, ec);
  const fs::path name = new_name(*local);
  // As the program wrote it, a stream of stored blocks cut off after its last flush: the
  // browser's deflate only makes whole streams, and a whole one would not read as cut off.
  if (ec || !fs::copy_file(file, name, ec)) {
    not_kept(name.string() + ": " + ec.message());
    forget = false;
    return {};
  }
  const int failures = js_store_failures();
  Changes changes;
  changes.written.emplace_back(kRecordingsFolder);
  changes.written.push_back(name);
  prune_recordings(changes);
  store_changes(changes);
  forget = js_store_failures() == failures;
  return name.filename().string();
}

// The games of tabs that closed in the middle, each kept under its own recording's name.
void keep_cut_off_games() {
  for (int number = 1;; ++number) {
    const fs::path file = kCutOffFolder / (std::to_string(number) + ".qrec");
    std::error_code ec;
    if (!fs::exists(file, ec)) break;
    bool forget = true;
    const std::string name =
        keep_cut_off(file, kCutOffFolder / (std::to_string(number) + ".start"), forget);
    js_cut_off_kept(number, name.c_str(), forget ? 1 : 0);
  }
  std::error_code ec;
  fs::remove_all(kCutOffFolder, ec);
}

void run_program() { quellix::main(); }

}  // namespace

int play_recorded(WebHost& host) {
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
    const int failures = js_store_failures();
    const bool kept = keep(local, header.scores);
    // Its pieces in the storage go once it is kept whole; otherwise they stay, and a later page
    // keeps what there is of it.
    js_game_kept(kept && js_store_failures() == failures ? 1 : 0);
  }
  std::error_code ec;
  fs::remove(kUnfinished, ec);
  return status;
}

}  // namespace quellix::web
