// What a host may read of the game while it runs: the figures of the status line and whether
// the game-over box is up. The world table's server watches it while it replays a submitted
// game; it reads, and never changes, the game's own state.
#pragma once

#include <cstdint>

namespace quellix {

struct Progress {
  std::uint32_t score = 0;
  int level = 0;  // the level the status line shows
  // The game has ended: from the game-over test of the status line until the click that starts
  // the next game (the hi-score entry, when the score made the table, comes in between).
  bool game_over = false;
};

Progress progress();

}  // namespace quellix
