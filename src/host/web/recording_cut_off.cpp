#include "recording_cut_off.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "page_bridge.h"
#include "recording_file.h"
#include "recording_folder.h"
#include "recording_names.h"

namespace quellix::web {

namespace fs = std::filesystem;
using common::kRecordingsFolder;

namespace {

// Where the page put the games of tabs that closed in the middle (page/games_in_progress.js):
// N.qrec, as far as it was kept, and N.start, the local time the game started.
const fs::path kCutOffFolder = "/cut-off";

// clang-format off
EM_ASYNC_JS(void, js_cut_off_kept, (int number, const char* name, int forget), {
  if (Module.cutOffKept) await Module.cutOffKept(number, UTF8ToString(name), !!forget);
});
// clang-format on

// The local time a game started, as the page kept it beside the game: "year month day hour
// minute second".
std::optional<std::tm> read_start(const fs::path& file) {
  std::ifstream in(file);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!(in >> year >> month >> day >> hour >> minute >> second)) return std::nullopt;
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
    return std::nullopt;
  return common::local_time(year, month, day, hour, minute, second);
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
  const fs::path name = new_recording_name(*local);
  // As the program wrote it, a stream of stored blocks cut off after its last flush: the
  // browser's deflate only makes whole streams, and a whole one would not read as cut off.
  if (ec || !fs::copy_file(file, name, ec)) {
    not_kept(name.string() + ": " + ec.message());
    forget = false;
    return {};
  }
  const int failures = store_failures();
  FolderChanges changes;
  changes.written.emplace_back(kRecordingsFolder);
  changes.written.push_back(name);
  prune_recordings(changes);
  store_changes(changes);
  forget = store_failures() == failures;
  return name.filename().string();
}

}  // namespace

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

}  // namespace quellix::web
