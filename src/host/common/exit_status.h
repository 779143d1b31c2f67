// The program's exit statuses, the same in every host (the manual's EXIT STATUS and
// docs/replay.md give them to the player).
#pragma once

namespace quellix::common {

// The player quit, or the script or the replay ran to its end.
inline constexpr int kStatusDone = 0;
// The game ended on an error of its own (a data file it cannot read), or the program cannot
// start it at all (no window).
inline constexpr int kStatusError = 1;
// A mistake on the command line or in a script, or a recording that cannot be replayed here.
inline constexpr int kStatusUsage = 2;
inline constexpr int kStatusRefused = kStatusUsage;
// The host stopped the run or could not run it: a script's or a replay's end cut short, no
// folder to replay in, a recording that cannot be written.
inline constexpr int kStatusStopped = 3;
// A replay went out of step with the game.
inline constexpr int kStatusOutOfStep = 4;

}  // namespace quellix::common
