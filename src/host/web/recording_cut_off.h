// The games of the page's tabs that closed in the middle of a game (page/games_in_progress.js
// kept them in the browser's storage as they went): each is kept among the player's
// recordings under its own recording's name, cut off after its last flush.
#pragma once

namespace quellix::web {

// Keeps each game the page put together for the program; the page says which were kept, and
// forgets their pieces.
void keep_cut_off_games();

}  // namespace quellix::web
