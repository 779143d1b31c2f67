// The page playing a recording it was given (a file, a link) instead of a game: checked as a
// file is before anything runs, played at its own pace, in a folder of its own, so that the
// player's hi-scores are never touched by it.
#pragma once

#include <filesystem>
#include <string>

#include "machine.h"
#include "recording_file.h"
#include "web_host.h"

namespace quellix::web {

struct ReplayEnd {
  int status = 0;       // the recorded run's own, 3 when it could not run, 4 out of step
  std::string message;  // what went wrong, in words; empty when it played to its end
};

// Plays recording with host as its clock and its screen, in a scratch folder stocked with the
// pictures from pictures_from and the table the recording started from, under the page's
// controls (replay_controls.h). At its end it stays on its last screen, and goes back into it
// when the page asks; it returns only when it cannot go on (out of step, no folder). The one
// place where the page runs a replay.
ReplayEnd play_recording(const replay::Recording& recording, WebHost& host,
                         const std::filesystem::path& pictures_from);

// The page's replay mode: reads and checks file against the pictures in pictures_from, plays
// it, and shows the page how it ended; a recording it refuses is said in one sentence on the
// page. Returns the status.
int run_replay_mode(const std::filesystem::path& file, const std::filesystem::path& pictures_from);

}  // namespace quellix::web
