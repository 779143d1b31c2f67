// A game in the page, recorded as the desktop records its games: the recorder around the page's
// host, the file kept among the player's recordings in the browser's storage when a game was
// played.
#pragma once

#include "web_host.h"

namespace quellix::web {

// Plays the game in the current folder (the player's, in the browser's storage) and keeps its
// recording there, and first the games of tabs that closed in the middle; returns the
// program's status. The canvas shows the game's last screen.
int play_recorded(WebHost& host);

}  // namespace quellix::web
