// The desktop program records the game it plays, and the recording is the whole of it: a short
// game in a real window on a virtual X server, played with xdotool (clicks, a wall, the menu
// and its hi-score screen, ESC back), ended by closing the window; the headless program then
// replays the recording and must end on the very screen the window ended on, with the same
// SCORE.DAT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "recording_file.h"
#include "run_headless.h"
#include "screen_picture.h"

extern char** environ;

namespace quellix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kDesktop = QUELLIX_DESKTOP;
const fs::path kHeadless = QUELLIX_HEADLESS;
const fs::path kDataDir = QUELLIX_DATA_DIR;

std::optional<fs::path> on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  return std::nullopt;
}

// A program left running while the test goes on; ended with SIGTERM when the object goes.
class Running {
 public:
  // out_fd: a descriptor the child gets as its descriptor 3 (-1: none).
  Running(const fs::path& exe, const std::vector<std::string>& args, const fs::path& log,
          int out_fd = -1) {
    std::vector<std::string> all{exe.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 3);
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Running() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      wait();
    }
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  bool started() const { return pid_ > 0; }
  void terminate() const { kill(pid_, SIGTERM); }
  // Its exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
};

class DesktopReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = on_path("Xvfb");
    xdotool_ = on_path("xdotool");
    if (!xvfb_ || !xdotool_) GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh --test)";
  }

  // Runs xdotool with args and returns what it printed.
  std::string xdotool(const std::vector<std::string>& args) {
    const ProgramRun run = run_program(*xdotool_, args, dir_.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  std::optional<fs::path> xvfb_;
  std::optional<fs::path> xdotool_;
  TempDir dir_;
};

TEST_F(DesktopReplay, TheHeadlessReplayEndsOnTheWindowsLastScreen) {
  // The server picks a free display and tells its number on descriptor 3.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  Running xvfb(*xvfb_, {"-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
               dir_ / "xvfb.log", pipe_fds[1]);
  close(pipe_fds[1]);
  ASSERT_TRUE(xvfb.started());
  std::string display;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(pipe_fds[0]);
  ASSERT_FALSE(display.empty()) << read_file(dir_ / "xvfb.log");
  setenv("DISPLAY", (":" + display).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);

  const fs::path game = dir_ / "game";
  fs::create_directories(game);
  copy_game_data(kDataDir, game);
  const std::string scores = read_file(game / "SCORE.DAT");
  setenv("QUELLIX_FINAL_SCREEN", (dir_ / "window.png").c_str(), 1);
  Running desktop(kDesktop, {"--dir", game.string()}, dir_ / "desktop.log");
  unsetenv("QUELLIX_FINAL_SCREEN");
  ASSERT_TRUE(desktop.started());

  std::string window = xdotool({"search", "--sync", "--name", "^Quellix$"});
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  // The window is 960 x 720: three window pixels across and 3.6 down for each screen pixel.
  auto click = [&](int x, int y, const char* button) {
    xdotool({"mousemove", "--window", window, std::to_string(x * 3), std::to_string(y * 36 / 10),
             "click", button});
  };
  auto key = [&](const char* name) { xdotool({"key", "--window", window, name}); };
  std::this_thread::sleep_for(700ms);
  click(160, 100, "1");  // past the title
  std::this_thread::sleep_for(800ms);
  click(100, 80, "1");  // a vertical wall
  std::this_thread::sleep_for(1500ms);
  click(160, 120, "3");  // horizontal from now on
  std::this_thread::sleep_for(200ms);
  click(200, 150, "1");  // a horizontal wall
  std::this_thread::sleep_for(1000ms);
  key("Escape");  // the menu
  std::this_thread::sleep_for(700ms);
  click(60, 67, "1");  // its hi-score screen
  std::this_thread::sleep_for(700ms);
  key("Escape");  // closes the screen
  std::this_thread::sleep_for(500ms);
  key("Escape");  // back to the game
  std::this_thread::sleep_for(1000ms);
  click(250, 60, "1");
  std::this_thread::sleep_for(700ms);
  // Closing the window ends the game where it stands (SDL takes SIGTERM as the window's close).
  desktop.terminate();
  ASSERT_EQ(desktop.wait(), 0) << read_file(dir_ / "desktop.log");

  std::vector<fs::path> recordings;
  for (const auto& entry : fs::directory_iterator(game / "recordings"))
    recordings.push_back(entry.path());
  ASSERT_EQ(recordings.size(), 1u);
  const auto read = replay::read_recording(recordings[0]);
  ASSERT_TRUE(read.recording) << read.error;
  const std::uint64_t end = read.recording->end_us;

  // The headless program replays it with the game's pictures from its own folder.
  const fs::path replay_dir = dir_ / "replay";
  fs::create_directories(replay_dir);
  copy_game_data(kDataDir, replay_dir);
  const std::string end_ms =
      std::to_string(end / 1000) + "." + std::to_string(1000 + end % 1000).substr(1);
  const ProgramRun replayed =
      run_program(kHeadless,
                  {"--replay", recordings[0].string(), "--out", "out", "--shot-at", end_ms,
                   "last.png", "--record", "again.qrec"},
                  replay_dir);
  ASSERT_EQ(replayed.status, 0) << replayed.err;

  const auto in_window = read_png(dir_ / "window.png");
  const auto replayed_last = read_png(replay_dir / "last.png");
  ASSERT_TRUE(in_window && replayed_last);
  // The window ended in play, back from the menu.
  EXPECT_EQ(ScreenReader(game / "pics2.pcx").read(*in_window, 2, 0), "LEVEL: 1");
  EXPECT_TRUE(in_window->rgb == replayed_last->rgb);
  EXPECT_EQ(read_file(replay_dir / "out" / "SCORE.DAT"), read_file(game / "SCORE.DAT"));
  EXPECT_EQ(read_file(game / "SCORE.DAT"), scores);
  // Recorded in its turn, the replay gives back the window's recording byte for byte.
  EXPECT_TRUE(read_file(replay_dir / "again.qrec") == read_file(recordings[0]));

  // And in the window: played back at its own pace while someone clicks and types at it, it
  // comes by itself to the same screen, stays there with its sign until a key closes it, and
  // leaves the folder as it was, recording nothing.
  const fs::path watch = dir_ / "watch";
  fs::create_directories(watch);
  copy_game_data(kDataDir, watch);
  write_file(watch / "SCORE.DAT", "not touched");
  setenv("QUELLIX_FINAL_SCREEN", (dir_ / "watched.png").c_str(), 1);
  Running watching(kDesktop, {"--dir", watch.string(), "--replay", recordings[0].string()},
                   dir_ / "watch.log");
  unsetenv("QUELLIX_FINAL_SCREEN");
  const std::string name = recordings[0].filename().string();
  window = xdotool({"search", "--sync", "--name", "^Quellix - replay of " + name + "$"});
  window = window.substr(0, window.find('\n'));
  std::this_thread::sleep_for(1500ms);
  click(160, 100, "1");
  click(40, 150, "1");
  key("Escape");
  key("1");
  click(70, 40, "3");
  xdotool({"search", "--sync", "--name", "^Quellix - replay of " + name + " - ended$"});
  // The window closes at the key's press: xdotool may find it gone for the release.
  run_program(*xdotool_, {"key", "--window", window, "q"}, dir_.path());
  EXPECT_EQ(watching.wait(), 0) << read_file(dir_ / "watch.log");
  const auto watched = read_png(dir_ / "watched.png");
  ASSERT_TRUE(watched);
  EXPECT_TRUE(watched->rgb == in_window->rgb);
  EXPECT_EQ(read_file(watch / "SCORE.DAT"), "not touched");
  EXPECT_FALSE(fs::exists(watch / "recordings"));
}

}  // namespace
}  // namespace quellix::testing
