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
#include "recording_names.h"
#include "time_of_day.h"

namespace quellix::web {

namespace fs = std::filesystem;
using common::kRecordingsFolder;
using common::recording_name;
using common::recordings_to_prune;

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

void keep(const std::tm& local, const std::optional<std::string>& table_before) {
  std::error_code ec;
  fs::create_directories(kRecordingsFolder, ec);
  if (ec) return not_recorded(std::string(kRecordingsFolder) + ": " + ec.message());
  const fs::path name = new_name(local);
  if (!js_pack_recording(kUnfinished.c_str(), name.c_str())) return;
  Changes changes;
  changes.written.emplace_back(kRecordingsFolder);
  changes.written.push_back(name);
  keep_hiscores(name, table_before, changes);
  for (const std::string& old : recordings_to_prune(names_in(kRecordingsFolder))) {
    const fs::path file = fs::path(kRecordingsFolder) / old;
    if (fs::remove(file, ec)) changes.removed.push_back(file);
  }
  // Only what this game changed goes to the storage, never the folder as a whole: another tab
  // may have kept games of its own there since this one loaded.
  for (const fs::path& file : changes.written) store_file(fs::absolute(file).string());
  for (const fs::path& file : changes.removed) forget_file(fs::absolute(file).string());
  js_recording_kept((fs::current_path() / name).c_str(), changes.name.c_str());
}

void run_program() { quellix::main(); }

}  // namespace

int play_recorded(WebHost& host) {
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
  const int status = common::run_on_fresh_machine(*recorder, start, run_program);
  // The game's last words are on the text screen: they stay on the canvas.
  host.present();
  if (!recorder->finish()) {
    not_recorded(recorder->error());
  } else if (a_game_was_played()) {
    keep(local, header.scores);
  }
  std::error_code ec;
  fs::remove(kUnfinished, ec);
  return status;
}

}  // namespace quellix::web
