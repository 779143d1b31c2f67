// Where the desktop program finds the game's data and where it keeps the player's folder. The
// program looks for its data relative to where it itself lies, so that an install to any prefix,
// or one moved elsewhere, finds its own files, and the build folder keeps working as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quellix::sdl {

// The folders that may hold the data, best first, for a program in program_folder: the
// installed share/quellix, then data/ beside the program as the build writes it.
std::vector<std::filesystem::path> data_folder_candidates(
    const std::filesystem::path& program_folder);

// The player's folder, $XDG_DATA_HOME/quellix or else ~/.local/share/quellix. An empty or
// relative XDG_DATA_HOME is ignored, as the XDG base directory rules say it must be; nothing
// when there is no home either. Either argument may be null.
std::optional<std::filesystem::path> player_folder(const char* xdg_data_home, const char* home);

}  // namespace quellix::sdl
