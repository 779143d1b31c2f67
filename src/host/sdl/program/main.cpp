// quellix: the game in a desktop window (options.cpp has the command line).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_files.h"
#include "exit_status.h"
#include "folder_notice.h"
#include "game_folder.h"
#include "game_run.h"
#include "game_window.h"
#include "header.h"
#include "install_paths.h"
#include "old_score_file.h"
#include "options.h"
#include "recording_list.h"
#include "recordings.h"
#include "sdl_host.h"
#include "submit_client.h"
#include "window_start.h"
#include "xdg_folders.h"

namespace fs = std::filesystem;

namespace {

using quellix::common::kStatusError;
using quellix::common::kStatusRefused;

// A hang-up (the terminal closed, the session ended) ends the game as SIGTERM does: SDL makes
// that a quit, the game's recording is finished and kept as on a closed window. Without this a
// hang-up killed the program on the spot and the game's recording with it.
void on_hang_up(int) { std::raise(SIGTERM); }

void end_on_hang_up() {
  struct sigaction action {};
  action.sa_handler = on_hang_up;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

// The folders the game's data may be in, found from where this program lies.
std::vector<fs::path> data_folder_candidates() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  const fs::path program_folder = base;
  SDL_free(base);
  return quellix::sdl::data_folder_candidates(program_folder);
}

// The player's own folder, stocked with the game's files; false after saying why not.
bool enter_game_folder() {
  const auto candidates = data_folder_candidates();
  const auto data = quellix::common::find_data_folder(candidates);
  if (!data) {
    std::cerr << "quellix: the game's data files (" << quellix::common::data_file_list()
              << ") are not in";
    for (const auto& folder : candidates) std::cerr << ' ' << folder;
    std::cerr << '\n';
    return false;
  }
  const auto found =
      quellix::sdl::player_folder(std::getenv("XDG_DATA_HOME"), quellix::sdl::home_folder());
  if (!found) {
    std::cerr << "quellix: no folder for the game: HOME is not set; try --dir DIR\n";
    return false;
  }
  const fs::path& folder = *found;
  try {
    fs::create_directories(folder);
    quellix::sdl::move_old_score_file(folder);
    quellix::common::stock_game_folder(*data, folder);
    fs::current_path(folder);
  } catch (const fs::filesystem_error& e) {
    std::cerr << "quellix: cannot set up the game folder " << folder << ": " << e.what() << '\n';
    return false;
  }
  return true;
}

bool enter_folder(const fs::path& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  if (ec) std::cerr << "quellix: cannot play in " << folder << ": " << ec.message() << '\n';
  return !ec;
}

int play(quellix::sdl::GameWindow& window, const quellix::replay::Recording* replay,
         const std::string& replay_name) {
  int status = 0;
  {
    quellix::sdl::SdlHost host(window);
    status = quellix::sdl::run_game(host, replay, replay_name);
    std::cerr << quellix::sdl::game_folder_line(status);
    // The game's last words are on the text screen (and on the terminal); leave them up until
    // the player has seen them. A replay's end has stayed up already, with its sign.
    if (status != 0 && !host.showed_replay_end()) host.show_until_dismissed();
  }
  quellix::sdl::save_window_settings(window.settings());
  return status;
}

// --submit: the recording goes to the world table, which replays it; no window, no game folder.
int submit(const quellix::sdl::Options& options) {
  const std::string file = options.submit->string();
  const auto bytes = quellix::replay::read_whole(*options.submit);
  if (!bytes) {
    std::cerr << "quellix: " << file << ": cannot be read\n";
    return kStatusRefused;
  }
  const auto sent = quellix::scores::submit_recording(options.server, options.name, *bytes);
  if (sent.accepted) {
    std::cout << file << ": " << quellix::scores::submitted_text(sent) << "\n";
    return 0;
  }
  std::cerr << "quellix: " << file << ": " << quellix::scores::submitted_text(sent) << "\n";
  return sent.status >= 400 && sent.status < 500 ? kStatusRefused : kStatusError;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetMainReady();
  end_on_hang_up();
  const auto command_line = quellix::sdl::parse_command_line(argc, argv, std::cout, std::cerr);
  if (command_line.exit_status) return *command_line.exit_status;
  if (command_line.options.submit) return submit(command_line.options);
  const auto& dir = command_line.options.dir;
  // A recording named on the command line is where the player was when they named it, and one
  // that cannot be replayed is refused before any window shows.
  std::optional<quellix::replay::Recording> replay;
  if (const auto& file = command_line.options.replay;
      file && !(replay = quellix::sdl::read_replay(fs::absolute(*file), file->string())))
    return kStatusRefused;
  if (dir && !enter_folder(*dir)) return kStatusError;
  // Only a look at the folder: no window.
  if (command_line.options.list_recordings) {
    if (!dir && !enter_game_folder()) return kStatusError;
    quellix::sdl::list_recordings(std::cout, quellix::sdl::kRecordingsFolder,
                                  quellix::replay::read_whole(quellix::common::kScoreFile));
    return 0;
  }
  // The window comes first: a start that cannot show anything leaves no folder behind.
  std::string why;
  auto window = quellix::sdl::GameWindow::open(
      quellix::sdl::with_options(quellix::sdl::load_window_settings(), command_line.options), why);
  if (!window) {
    std::cerr << "quellix: cannot open a window (" << why
              << "); Quellix plays in a window on a graphical desktop, so start it from one\n";
    SDL_Quit();
    return kStatusError;
  }
  int status = kStatusError;
  if (dir || enter_game_folder()) {
    if (replay && !quellix::sdl::replay_fits_folder(*replay, command_line.options.replay->string()))
      status = kStatusRefused;
    else
      status = play(*window, replay ? &*replay : nullptr,
                    replay ? command_line.options.replay->filename().string() : std::string());
  }
  window.reset();
  SDL_Quit();
  return status;
}
