// The folder the game plays in. The game reads its pictures and reads and rewrites its hi-score
// file in the current directory, so a host gives each player a folder of their own
// and keeps it stocked from the data the build wrote.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "data_files.h"

namespace quellix::common {

// The first of the candidates that holds all of the game's files.
std::optional<std::filesystem::path> find_data_folder(
    const std::vector<std::filesystem::path>& candidates);

// Brings game_folder (made if missing) up to date from data_folder: the pictures whenever they
// are missing or differ, since a rebuild may bring new ones; the hi-score file only when it is
// missing, so that the player's hi-scores survive. Throws std::filesystem::filesystem_error.
void stock_game_folder(const std::filesystem::path& data_folder,
                       const std::filesystem::path& game_folder);

}  // namespace quellix::common
