#include "verify.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "fresh_machine.h"
#include "game.h"
#include "header.h"
#include "player.h"
#include "progress.h"
#include "recording_file.h"
#include "scratch_folder.h"

namespace quellix::scores {

namespace fs = std::filesystem;

std::string seconds_text(std::uint64_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(us) / 1e6);
  return text;
}

namespace {

struct Finished {
  std::uint32_t score = 0;
  int level = 0;
  std::uint64_t length_us = 0;
};

// Watches the game at every call it makes into the machine and keeps each game that ends.
class GameWatch {
 public:
  void look(std::uint64_t clock) {
    const Progress p = progress();
    if (p.game_over && !over_) {
      games_.push_back({p.score, p.level, clock - started_us_});
    } else if (!p.game_over && over_) {
      // The click after the game-over box starts the next game.
      started_us_ = clock;
    }
    over_ = p.game_over;
  }
  // A recording may hold several games (the player went on after a game over): the best of
  // them counts, and of equal scores the first.
  std::optional<Finished> best() const {
    std::optional<Finished> best;
    for (const Finished& g : games_)
      if (!best || g.score > best->score) best = g;
    return best;
  }

 private:
  std::vector<Finished> games_;
  std::uint64_t started_us_ = 0;
  bool over_ = false;
};

Verdict refuse(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

}  // namespace

Checked check_recording(std::string_view bytes, const VerifyOptions& options) {
  replay::RecordingRead read = replay::decode_recording(bytes);
  if (!read.recording) return {std::nullopt, read.error};
  const replay::Recording& recording = *read.recording;
  // A file cut off by a crash is worth watching, but it is not the game that was played: its
  // score would be a guess.
  if (recording.cut_off) return {std::nullopt, replay::kCutOffError};
  if (std::string differs = replay::check_pictures(recording.header, options.data_folder);
      !differs.empty())
    return {std::nullopt, differs};
  if (recording.end_us > options.budget_us)
    return {std::nullopt, "the recording runs for " + seconds_text(recording.end_us) +
                              ", longer than this server replays (" +
                              seconds_text(options.budget_us) + ")"};
  return {std::move(read.recording), ""};
}

Verdict verify_recording(std::string_view bytes, const VerifyOptions& options) {
  const Checked checked = check_recording(bytes, options);
  if (!checked.recording) return refuse(checked.reason);
  const replay::Recording& recording = *checked.recording;

  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(fs::absolute(options.data_folder), recording.header);
  } catch (const fs::filesystem_error& e) {
    Verdict v = refuse(std::string("the server has no folder to replay it in: ") + e.what());
    v.server_side = true;
    return v;
  }
  GameWatch watch;
  replay::Player player(recording, nullptr);
  player.on_call([&](std::uint64_t clock_after, replay::Event) { watch.look(clock_after); });
  const int status = common::run_on_fresh_machine(player, recording.header.start, quellix::main);
  if (std::string lost = player.out_of_step(); !lost.empty())
    return refuse("the replay went out of step: " + lost);
  // The last look: the run may end inside the game-over box, after its last call.
  watch.look(player.clock());
  if (status == common::kStatusError) return refuse("the game ended on an error of its own");
  const std::optional<Finished> game = watch.best();
  if (!game) return refuse("the recording does not end in a finished game (no game over)");
  Verdict v;
  v.accepted = true;
  v.score = game->score;
  v.level = game->level;
  v.length_ms = static_cast<std::int64_t>(game->length_us / 1000);
  return v;
}

}  // namespace quellix::scores
