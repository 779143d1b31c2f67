// Playing a submitted recording again to read its result off the game itself. This runs the
// game in this process, on its globals: one verification at a time per process. The server
// runs it in a child process of its own under limits (sandbox.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <optional>
#include <string_view>

#include "recording_file.h"

namespace quellix::scores {

struct Verdict {
  bool accepted = false;
  std::string reason;  // why it was refused, when it was
  // Refused for the server's own trouble (no folder, no child process), not the file's.
  bool server_side = false;
  // What the child that replayed it used, when it ran in one: CPU time and its largest
  // resident size.
  std::int64_t cpu_ms = -1;
  std::int64_t max_rss_kb = -1;
  std::int64_t score = 0;
  int level = 0;
  std::int64_t length_ms = 0;
};

struct VerifyOptions {
  // The server's own pictures: a recording made against others is refused.
  std::filesystem::path data_folder;
  // The most machine time a recording may ask for.
  std::uint64_t budget_us = 3600ULL * 1000000;
};

struct Checked {
  std::optional<replay::Recording> recording;
  std::string reason;  // why it cannot be replayed here, when recording is empty
};
// The checks before any replay, which need no game: the file as the replay reader reads it,
// its pictures against the data folder's, its length against the budget.
Checked check_recording(std::string_view bytes, const VerifyOptions& options);

// Reads and checks the recording as the replay reader does, checks its pictures against the
// data folder's, and replays it under the virtual clock in a scratch folder of its own. The
// verdict's figures are the game's at its game over; reason says why when it is refused.
Verdict verify_recording(std::string_view bytes, const VerifyOptions& options);

// "12.5 s" for a budget or a length in messages.
std::string seconds_text(std::uint64_t us);

}  // namespace quellix::scores
