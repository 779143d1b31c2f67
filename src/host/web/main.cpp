// The game in a web page. The page has put the game's files in /data and the player's folder,
// kept in the browser's storage, at /game. With ?script=URL&time=HH:MM:SS in the address, the
// page plays that input script under the headless host's virtual clock instead, in a folder
// of its own, so the player's hi-scores are never touched by it.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_folder.h"
#include "machine.h"
#include "page_bridge.h"
#include "peli.h"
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
constexpr const char* kDefaultTime = "12:00:00.00";

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The PC's clock starts at the local time of day, as a DOS machine's does at boot.
void set_clock_from_local_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  quellix::pc::set_time_of_day(local.tm_hour, local.tm_min, local.tm_sec,
                               static_cast<int>(ms / 10));
}

bool enter(const fs::path& folder) {
  try {
    quellix::sdl::stock_game_folder(kDataFolder, folder);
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

  int status = 0;
  quellix::web::WebHost host;
  quellix::pc::attach_host(&host);
  quellix::pc::reset_machine();
  set_clock_from_local_time();
  try {
    quellix::main();
  } catch (const quellix::pc::ProgramEnd& end) {
    status = end.status;
  }
  quellix::pc::attach_host(nullptr);
  // The game's last words are on the text screen: they stay on the canvas.
  host.present();
  quellix::web::show_end(status);
  return status;
}

int play_script() {
  if (!enter(kScriptFolder)) return 1;
  std::error_code ec;
  if (fs::exists(kTableFile, ec))
    fs::copy_file(kTableFile, kScriptFolder / quellix::sdl::kScoreFile,
                  fs::copy_options::overwrite_existing, ec);
  std::string time = quellix::web::page_setting("time");
  if (time.empty()) time = kDefaultTime;
  return quellix::web::run_script(contents(kScriptFile), time);
}

}  // namespace

int main() { return quellix::web::page_setting("script").empty() ? play() : play_script(); }
