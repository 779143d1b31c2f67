// One run of the game on the desktop: a new game, recorded into the player's recordings, or a
// recording played back in the window at its own pace.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "recording_file.h"
#include "sdl_host.h"

namespace quellix::sdl {

// The recording at file, read and checked whole; nullopt after one line on the standard error
// stream that names the file (as name) and what is wrong. Needs no window and no game folder,
// so a damaged file is refused before either.
std::optional<replay::Recording> read_replay(const std::filesystem::path& file,
                                             const std::string& name);
// Whether the recording was made with the pictures of the current folder; false after one such
// line.
bool replay_fits_folder(const replay::Recording& recording, const std::string& name);

// Runs the game on the machine driven by host: the recording's game when replay is given (on a
// scratch copy of its SCORE.DAT, with the player's input held back, under the player's controls
// and named replay_name in the title), else a new game, recorded. Returns the program's exit
// status: a replay's is its recorded run's.
int run_game(SdlHost& host, const replay::Recording* replay, const std::string& replay_name = {});

}  // namespace quellix::sdl
