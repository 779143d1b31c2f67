// replay_jump RECORDING [ROUNDS]: in a folder with the game's pictures, jumps to the end of the
// recording from its start ROUNDS times (default 5), as a window's replay does for a jump back,
// and prints each jump's wall-clock seconds and their median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game.h"
#include "recording_file.h"
#include "replay_control.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that shows nothing: the jump never waits on it.
class NoWindow : public quellix::pc::Host {
 public:
  std::uint64_t now_us() override { return 0; }
  void poll() override {}
  void wait_until(std::uint64_t) override {}
  void idle() override {}
};

void run_game() {
  quellix::fresh_load();
  quellix::main();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: replay_jump RECORDING [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == 3 ? std::atoi(argv[2]) : 5;
  const auto read = quellix::replay::read_recording(argv[1]);
  if (!read.recording) {
    std::fprintf(stderr, "replay_jump: %s: %s\n", argv[1], read.error.c_str());
    return 2;
  }
  const quellix::replay::Recording& recording = *read.recording;
  const quellix::replay::ScratchFolder scratch(std::filesystem::current_path(), recording.header);
  // The game's own words on its console would only be noise here.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  std::vector<double> seconds;
  for (int r = 0; r < rounds; ++r) {
    NoWindow window;
    quellix::replay::ReplayControl control(window, recording.end_us);
    control.jump_to(recording.end_us);
    const auto start = Clock::now();
    const auto run = quellix::replay::run_controlled(
        control, recording, run_game, [&] { scratch.put_scores_back(recording.header); });
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!run.out_of_step.empty() || !control.ended()) {
      std::fprintf(stderr, "replay_jump: the jump did not reach the end: %s\n",
                   run.out_of_step.c_str());
      return 1;
    }
    std::fprintf(stderr, "  jump %d: %.3f s\n", r + 1, seconds.back());
  }
  std::sort(seconds.begin(), seconds.end());
  std::fprintf(stderr, "jump to the end of %.1f s of play, median of %d: %.3f s\n",
               static_cast<double>(recording.end_us) / 1e6, rounds, seconds[seconds.size() / 2]);
  return 0;
}
