// Games recorded headless for the server's tests: the recording's bytes and the SCORE.DAT the
// game wrote, and ways to tamper with a recording as a forger would.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "event_stream.h"

namespace quellix::scores::testing {

// A table low enough for the scripted game's score to enter it.
inline constexpr const char* kLowTable =
    "ONLY LOSERS CHEAT!;\r\n"
    "P1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;\r\n"
    "P6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;100;@";

// One capture, then nothing until the level clock runs out; "ACE" typed into the hi-score
// entry, and the click that starts the next game.
inline constexpr const char* kScoredGame = R"(wait 500
mouse 160 100
click left
mouse 68 98
click left
wait 125000
type ace
tap enter
wait 300
click left
wait 500
)";

// Leaves the title screen and quits from the menu: a run with no game over in it.
inline constexpr const char* kQuitBeforeTheEnd = R"(wait 500
mouse 160 100
click left
wait 2000
tap esc
wait 200
mouse 50 100
click left
wait 1000
)";

struct RecordedGame {
  std::string recording;  // the .qrec file's bytes
  std::string score_dat;  // SCORE.DAT as the game left it
};

// Records script with quellix-headless, starting at time of day start, on the SCORE.DAT table.
// Throws when the run fails.
RecordedGame record_game(const std::string& script, const std::string& start = "10:00:00",
                         const std::string& table = kLowTable);

// The score the game wrote into a SCORE.DAT for name ("" when the name is not there).
std::string score_in_table(const std::string& score_dat, const std::string& name);

// The recording's events, unpacked, and a recording with other events packed in their place:
// the header as it was, the stream's own checksum made to match, so that only replaying it can
// tell.
std::string events_of(const std::string& recording);
std::string with_events(const std::string& recording, const std::string& events);

// The events rewritten one by one: change may alter an event, or return false to drop it. The
// clocks are written again as they were.
std::string rewrite_events(const std::string& recording,
                           const std::function<bool(replay::Decoded&)>& change);

// The game's data folder the build wrote.
std::filesystem::path data_folder();

}  // namespace quellix::scores::testing
