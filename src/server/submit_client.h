// Sending a recording to a world table server, as `quellix --submit` does: the server's
// verdict, or why there is none.
#pragma once

#include <cstdint>
#include <string>

namespace quellix::scores {

struct Submitted {
  bool accepted = false;
  int status = 0;  // the HTTP status; 0 when the server was not reached
  std::int64_t id = 0;
  std::int64_t rank = 0;
  std::int64_t score = 0;
  bool already_there = false;
  std::string error;  // the server's reason, or why it could not be asked
};

// server: "http://host:port" or "https://host" (a path after it is the server's prefix).
Submitted submit_recording(const std::string& server, const std::string& name,
                           const std::string& recording);

// What the player reads: "Rank 3 with 309 points, verified by replay (entry 12)." or
// "Refused: the recording does not end in a finished game (no game over)".
std::string submitted_text(const Submitted& s);

}  // namespace quellix::scores
