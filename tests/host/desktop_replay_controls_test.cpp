// A replay in the desktop window under the player's keys, on a virtual X server: paused, moved
// about with Home, Right, Left and Shift+Right, stepped a frame at a time with the period, and
// sped up with + to its end. Every F12 screenshot taken on the way is the machine's picture at
// that moment exactly: the headless program's straight replay at the same machine time, and
// for the steps the controller's own frames in-process. The overlay and the notice are on the
// window, never in the screenshots; the end stays with its sign until a key.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop_process.h"
#include "game.h"
#include "machine.h"
#include "recording_file.h"
#include "replay_control.h"
#include "replay_overlay.h"
#include "run_headless.h"
#include "scratch_folder.h"
#include "screen_picture.h"
#include "x_screen.h"

namespace quellix::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kDesktop = QUELLIX_DESKTOP;
const fs::path kHeadless = QUELLIX_HEADLESS;
const fs::path kDataDir = QUELLIX_DATA_DIR;

// Through the title, a skip to level 2, walls now and then, for 45 s of play.
constexpr const char* kScript =
    "wait 500\nmouse 160 100\nclick left\nwait 300\ntap 1\nwait 500\n"
    "mouse 68 98\nclick left\nwait 2500\nmouse 120 100\nclick left\nwait 2000\n"
    "click right\nmouse 200 60\nclick left\nwait 3000\nmouse 250 140\nclick left\nwait 30000\n"
    "mouse 90 40\nclick left\nwait 6000\n";

// A screenshot (1280 x 960 of the 320 x 200 screen, each pixel a cell) back at 320 x 200.
std::vector<std::uint32_t> unscaled(const Picture& shot) {
  std::vector<std::uint32_t> rgb;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      rgb.push_back(shot.at(x * shot.width / 320, (y * 960 + 199) / 200));
  return rgb;
}

// A window of virtual time for the in-process replay.
class StillWindow : public pc::Host {
 public:
  std::uint64_t now_us() override { return 0; }
  void poll() override {}
  void wait_until(std::uint64_t) override {}
  void idle() override {}
};

void run_game() {
  fresh_load();
  quellix::main();
}

class DesktopReplayControls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb") || !on_path("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh --test)";
    ASSERT_TRUE(start_virtual_display(1280, 1024, server_));
    copy_game_data(kDataDir, dir_.path());
    write_file(dir_.path() / "script.txt", kScript);
    const ProgramRun recorded = run_program(
        kHeadless, {"--time", "10:00:00", "--record", "game.qrec", "script.txt"}, dir_.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
  }
  void TearDown() override {
    if (desktop_ > 0) stop(desktop_);
    if (server_ > 0) stop(server_);
  }

  void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> line{"xdotool"};
    line.insert(line.end(), args.begin(), args.end());
    pid_t pid = spawn(line, dir_.path());
    std::string said;
    for (const auto& arg : args) said += " " + arg;
    EXPECT_EQ(wait_for(pid), 0) << "xdotool" << said;
  }
  void key(const std::string& name) { xdotool({"key", "--window", window_, name}); }

  // F12, and the picture it wrote into the player's screenshots/ folder.
  std::vector<std::uint32_t> screenshot() {
    const fs::path folder = dir_.path() / "screenshots";
    key("F12");
    std::optional<fs::path> made;
    EXPECT_TRUE(eventually([&] {
      if (!fs::exists(folder)) return false;
      for (const auto& entry : fs::directory_iterator(folder))
        if (!taken_.count(entry.path())) made = entry.path();
      return made.has_value();
    }));
    if (!made) return {};
    taken_.insert(*made);
    pause_ms(200);  // written whole by then
    const auto picture = read_png(*made);
    EXPECT_TRUE(picture) << *made;
    return picture ? unscaled(*picture) : std::vector<std::uint32_t>{};
  }

  std::vector<std::uint32_t> headless_shot(const std::string& ms) {
    const ProgramRun run =
        run_program(kHeadless, {"--replay", "game.qrec", "--shot-at", ms, "h.png"}, dir_.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const auto picture = read_png(dir_.path() / "h.png");
    return picture ? picture->rgb : std::vector<std::uint32_t>{};
  }

  // The frames a jump to at_us and then single steps show, from the controller in-process.
  std::vector<std::vector<std::uint32_t>> stepped(std::uint64_t at_us, int steps) {
    const auto read = replay::read_recording(dir_.path() / "game.qrec");
    EXPECT_TRUE(read.recording) << read.error;
    std::vector<std::vector<std::uint32_t>> frames;
    if (!read.recording) return frames;
    const fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    {
      const replay::ScratchFolder scratch(dir_.path(), read.recording->header);
      StillWindow window;
      replay::ReplayControl control(window, read.recording->end_us);
      control.on_arrival([&](std::uint64_t) {
        if (control.ended() || static_cast<int>(frames.size()) > steps) return;
        pc::Frame frame;
        pc::render(frame);
        frames.push_back(frame.rgb);
        if (static_cast<int>(frames.size()) <= steps) {
          control.step();
        } else {
          control.set_paused(false);
          control.set_speed(replay::Speed::kFastest);
        }
      });
      control.set_paused(true);
      control.jump_to(at_us);
      replay::run_controlled(control, *read.recording, run_game,
                             [&] { scratch.put_scores_back(read.recording->header); });
    }
    fs::current_path(before);
    return frames;
  }

  std::uint32_t on_window(int x, int y) {
    XScreen screen;
    const XWindowPlace place = screen.window("Quellix - replay of game.qrec");
    EXPECT_TRUE(place.found);
    return screen.picture().at(place.x + x, place.y + y);
  }

  pid_t server_ = -1;
  pid_t desktop_ = -1;
  TempDir dir_;
  std::string window_;
  std::set<fs::path> taken_;
};

TEST_F(DesktopReplayControls, KeysPauseSkipStepAndSpeedTheReplayAsTheHeadlessOneShowsIt) {
  desktop_ = spawn({kDesktop.string(), "--dir", dir_.path().string(), "--replay", "game.qrec"},
                   dir_.path(), -1, dir_.path() / "desktop.log");
  {
    // The window's id, for xdotool's keys.
    const fs::path out = dir_.path() / "window.txt";
    pid_t pid =
        spawn({"sh", "-c",
               "xdotool search --sync --name '^Quellix - replay of game.qrec$' > " + out.string()},
              dir_.path());
    ASSERT_EQ(wait_for(pid), 0);
    window_ = read_file(out);
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty());
  }
  key("space");
  key("Home");  // the start, paused
  key("Right");
  const auto at5 = screenshot();
  // Paused with the notice up: the bar in the bottom left corner and the notice across the top
  // are on the window (960 x 720: cells of three), not in the picture F12 wrote.
  EXPECT_EQ(on_window(4, 720 - 3 - 21 + 1), sdl::kOverlayPlate);
  EXPECT_EQ(on_window(480, 4), sdl::kOverlayPlate);
  key("Right");
  const auto at10 = screenshot();
  key("Left");
  const auto back_at5 = screenshot();
  key("shift+Right");
  const auto at35 = screenshot();
  key("period");
  key("period");
  key("period");
  const auto three_on = screenshot();

  EXPECT_TRUE(at5 == headless_shot("5000"));
  EXPECT_TRUE(at10 == headless_shot("10000"));
  EXPECT_TRUE(back_at5 == at5);
  EXPECT_TRUE(at35 == headless_shot("35000"));
  const auto frames = stepped(35000000, 3);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0] == at35);
  EXPECT_TRUE(three_on == frames[3]);
  EXPECT_FALSE(frames[3] == frames[0]) << "three frames on, the balls have moved";

  // Sped up to as fast as it goes, the last ten seconds are over at once; the end stays, with
  // its sign over the picture, until a key.
  for (int k = 0; k < 6; ++k) key("plus");
  key("space");
  pid_t ended =
      spawn({"xdotool", "search", "--sync", "--name", "^Quellix - replay of game.qrec - ended$"},
            dir_.path());
  EXPECT_EQ(wait_for(ended), 0);
  pause_ms(300);
  EXPECT_EQ(on_window(480, 325), sdl::kOverlayPlate);
  // Back to 1x, again from the start, and from there to the end at once.
  for (int k = 0; k < 4; ++k) key("minus");
  key("Home");
  pid_t again = spawn({"xdotool", "search", "--sync", "--name", "^Quellix - replay of game.qrec$"},
                      dir_.path());
  EXPECT_EQ(wait_for(again), 0);
  key("End");
  ended =
      spawn({"xdotool", "search", "--sync", "--name", "^Quellix - replay of game.qrec - ended$"},
            dir_.path());
  EXPECT_EQ(wait_for(ended), 0);
  {
    // The window closes at the key's press: xdotool may find it gone for the release.
    pid_t closing = spawn({"xdotool", "key", "--window", window_, "q"}, dir_.path());
    wait_for(closing);
  }
  EXPECT_EQ(wait_for(desktop_), 0) << read_file(dir_.path() / "desktop.log");
  EXPECT_FALSE(fs::exists(dir_.path() / "recordings"));
}

}  // namespace
}  // namespace quellix::testing
