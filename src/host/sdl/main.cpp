// quellix: the game in a desktop window (options.cpp has the command line).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "game_run.h"
#include "game_window.h"
#include "machine.h"
#include "options.h"
#include "peli.h"
#include "sdl_host.h"

namespace fs = std::filesystem;

namespace {

// Where the build put the game's files, and, for a copied program, data/ beside it.
std::vector<fs::path> data_folder_candidates() {
  std::vector<fs::path> folders;
#ifdef QUELLIX_DATA_DIR
  folders.emplace_back(QUELLIX_DATA_DIR);
#endif
  if (char* base = SDL_GetBasePath()) {
    const fs::path beside = (fs::path(base) / "data").lexically_normal();
    SDL_free(base);
    if (folders.empty() || fs::path(folders.front()).lexically_normal() != beside)
      folders.push_back(beside);
  }
  return folders;
}

// The player's own folder, stocked with the game's files; false after saying why not.
bool enter_game_folder() {
  const auto candidates = data_folder_candidates();
  const auto data = quellix::sdl::find_data_folder(candidates);
  if (!data) {
    std::cerr << "quellix: the game's data files (pics2.pcx, bg2.pcx, SCORE.DAT) are not in";
    for (const auto& folder : candidates) std::cerr << ' ' << folder;
    std::cerr << '\n';
    return false;
  }
  char* pref = SDL_GetPrefPath("quellix", "quellix");
  if (!pref) {
    std::cerr << "quellix: no folder for the game: " << SDL_GetError() << '\n';
    return false;
  }
  const fs::path folder = pref;
  SDL_free(pref);
  try {
    quellix::sdl::stock_game_folder(*data, folder);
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

int play(const quellix::replay::Recording* replay) {
  std::string why;
  const auto window = quellix::sdl::GameWindow::open(why);
  if (!window) {
    std::cerr << "quellix: no window could be opened: " << why << '\n';
    SDL_Quit();
    return 1;
  }
  int status = 0;
  {
    quellix::sdl::SdlHost host(*window);
    status = quellix::sdl::run_game(host, replay);
    // The game's last words are on the text screen (and on the terminal); leave them up until
    // the player has seen them.
    if (status != 0) host.show_until_dismissed();
    quellix::pc::attach_host(nullptr);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetMainReady();
  const auto command_line = quellix::sdl::parse_command_line(argc, argv, std::cout, std::cerr);
  if (command_line.exit_status) return *command_line.exit_status;
  const auto& dir = command_line.options.dir;
  std::optional<fs::path> replay_file = command_line.options.replay;
  if (replay_file) replay_file = fs::absolute(*replay_file);
  if (dir ? !enter_folder(*dir) : !enter_game_folder()) return 1;
  std::optional<quellix::replay::Recording> replay;
  if (replay_file &&
      !(replay = quellix::sdl::open_replay(*replay_file, command_line.options.replay->string())))
    return 2;
  const int status = play(replay ? &*replay : nullptr);
  SDL_Quit();
  return status;
}
