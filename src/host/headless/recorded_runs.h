// The headless program's two roles with recordings: a script run written down as it happens,
// and a recording played back under the virtual clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animation.h"
#include "runner.h"

namespace quellix::headless {

// Exit status of a recording refused before anything ran.
inline constexpr int kStatusRefused = common::kStatusRefused;

// Runs script as run() does, in the current folder, and records the run into file.
RunResult run_recorded(const Script& script, const RunOptions& options,
                       const std::filesystem::path& file, const std::function<void()>& program);

struct ReplayOptions {
  std::filesystem::path file;
  std::optional<std::filesystem::path> out;  // where the final SCORE.DAT goes
  // Pictures of the screen: machine time in microseconds from the start of the run, and a PNG
  // file.
  std::vector<std::pair<std::uint64_t, std::string>> shots;
  std::optional<std::filesystem::path> record;  // record the replay itself, too
  std::optional<AnimationOptions> animation;    // a stretch of it as a GIF or an animated PNG
};

// Milliseconds as --shot-at takes them: whole, or with up to three decimals ("9880.903"), in
// microseconds; nullopt when the text is not such a number.
std::optional<std::uint64_t> parse_shot_time(std::string_view text);

// Plays the recording back on a scratch copy of its SCORE.DAT with the current folder's
// pictures. An animation's files are written only when the replay goes well to the stretch's
// end, and are named only once whole. A recording refused (unreadable, damaged, other pictures)
// gives kStatusRefused and a message that names the file.
RunResult run_replay(const ReplayOptions& options, const std::function<void()>& program);

}  // namespace quellix::headless
