// The first desktop builds kept the player's files one folder too deep, in quellix/ inside the
// player's folder. The hi-score table found there is moved up once; the pictures there are only
// copies of the program's data and go with the empty folder.
#pragma once

#include <filesystem>

namespace quellix::sdl {

// The folder the first builds used, inside the player's folder.
std::filesystem::path old_game_folder(const std::filesystem::path& player_folder);

// Moves old_game_folder's SCORE.DAT into player_folder when player_folder has none; a table
// already there is never replaced, and then the old one stays where it is. Throws
// std::filesystem::filesystem_error when the move fails; no table is lost either way.
void move_old_score_file(const std::filesystem::path& player_folder);

}  // namespace quellix::sdl
