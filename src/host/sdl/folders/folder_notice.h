// Where the game's files are, for a player whose game ended over one of them.
#pragma once

#include <string>

namespace quellix::sdl {

// The game ends with status 1 when one of its files is missing, damaged or cannot be written;
// the message it leaves names the file but not the folder, which the player may never have
// seen. Returns the line that names it in full (the current folder, where the game plays), or
// "" after any other end.
std::string game_folder_line(int status);

}  // namespace quellix::sdl
