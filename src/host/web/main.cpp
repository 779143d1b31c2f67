// The game in a web page. The page has put the game's files in /data and the player's folder,
// kept in the browser's storage, at /game. With ?script=URL&time=HH:MM:SS in the address, the
// page plays that input script under the headless host's virtual clock instead, in a folder
// of its own, so the player's hi-scores are never touched by it. A recording the page was given
// (a file dropped or picked, ?replay=URL, #r= in the link) it has put at /replay.qrec: then the
// page plays that, in a folder of its own too, with the player's folder not even mounted.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_folder.h"
#include "page_bridge.h"
#include "recording_run.h"
#include "replay_mode.h"
#include "script_mode.h"
#include "web_host.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataFolder = "/data";
const fs::path kGameFolder = "/game";
const fs::path kScriptFolder = "/run";
// Where the page put what the address asked for: the script, and the hi-score table it starts
// with, if any.
const fs::path kScriptFile = "/script.txt";
const fs::path kTableFile = "/table.dat";
const fs::path kReplayFile = "/replay.qrec";
constexpr const char* kDefaultTime = "12:00:00.00";

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool enter(const fs::path& folder) {
  try {
    quellix::common::stock_game_folder(kDataFolder, folder);
    fs::current_path(folder);
  } catch (const fs::filesystem_error& e) {
    quellix::web::show_failure(std::string("The game's folder could not be set up: ") + e.what());
    return false;
  }
  return true;
}

int play() {
  if (!enter(kGameFolder)) return 1;
  // The first visit's table goes to the storage at once, so the next visit finds it there.
  quellix::web::start_store();
  while (quellix::web::store_pending()) quellix::web::sleep_ms(1);

  quellix::web::WebHost host;
  const int status = quellix::web::play_recorded(host);
  quellix::web::show_end(status);
  return status;
}

int play_script() {
  if (!enter(kScriptFolder)) return 1;
  std::error_code ec;
  if (fs::exists(kTableFile, ec))
    fs::copy_file(kTableFile, kScriptFolder / quellix::common::kScoreFile,
                  fs::copy_options::overwrite_existing, ec);
  std::string time = quellix::web::page_setting("time");
  if (time.empty()) time = kDefaultTime;
  return quellix::web::run_script(contents(kScriptFile), time);
}

}  // namespace

int main() {
  if (!quellix::web::page_setting("script").empty()) return play_script();
  std::error_code ec;
  if (fs::exists(kReplayFile, ec)) return quellix::web::run_replay_mode(kReplayFile, kDataFolder);
  return play();
}
