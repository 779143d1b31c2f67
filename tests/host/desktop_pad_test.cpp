// The desktop program played with a game controller: SDL's virtual joystick, plugged into the
// program through its test pipe (virtual_pad.h), on a virtual X server. The pad starts a game,
// moves the cursor with the d-pad, switches the wall's direction with X, builds a wall with A,
// opens the menu with Start and quits from it with the stick; the recording holds nothing but
// the mouse and the keys, and the headless program replays it exactly. Pulled out, the pad
// pauses the game under its sign.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop_process.h"
#include "event_stream.h"
#include "keyboard_overlay.h"
#include "mouse_buttons.h"
#include "pause_sign.h"
#include "recording_file.h"
#include "run_headless.h"
#include "scaler.h"
#include "screen_picture.h"
#include "viewport.h"
#include "x_screen.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;
using common::MouseButtons;
using common::Rect;
using quellix::testing::TempDir;

const fs::path kProgram = QUELLIX_DESKTOP;
const fs::path kHeadless = QUELLIX_HEADLESS;
const fs::path kDataDir = QUELLIX_DATA_DIR;

using quellix::testing::eventually;
using quellix::testing::on_path;
using quellix::testing::pause_ms;
using quellix::testing::spawn;

// The exit status once the process ended by itself within ms, else nullopt.
std::optional<int> ended_within(pid_t pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

// SDL's numbers for the controller's parts.
constexpr int kButtonA = 0;
constexpr int kButtonX = 2;
constexpr int kButtonStart = 6;
constexpr int kDpadDown = 12;
constexpr int kDpadRight = 14;
constexpr int kAxisLeftX = 0;
constexpr int kAxisTriggerRight = 5;

class DesktopPad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb")) GTEST_SKIP() << "needs Xvfb (tools/deps.sh --test installs it)";
    ASSERT_TRUE(quellix::testing::start_virtual_display(1280, 1024, xvfb_)) << "Xvfb did not start";
    setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
    x_ = std::make_unique<quellix::testing::XScreen>();
    ASSERT_TRUE(x_->open());
    quellix::testing::copy_game_data(kDataDir, game_.path());
  }

  // The program started on the game folder as it is now (its recording describes it so), a
  // virtual pad plugged in.
  void start() {
    const fs::path pipe_path = home_.path() / "pad";
    ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
    setenv("QUELLIX_VIRTUAL_PAD", pipe_path.c_str(), 1);
    setenv("QUELLIX_FINAL_SCREEN", (home_.path() / "window.png").c_str(), 1);
    game_pid_ = spawn({kProgram.string(), "--dir", game_.path().string()}, game_.path());
    unsetenv("QUELLIX_VIRTUAL_PAD");
    unsetenv("QUELLIX_FINAL_SCREEN");
    // The program opens the pipe before its window; the write end waits for it.
    pad_ = open(pipe_path.c_str(), O_WRONLY);
    ASSERT_GE(pad_, 0);
    for (int waited = 0; waited < 5000 && !x_->window("Quellix").found; waited += 50) pause_ms(50);
    ASSERT_TRUE(x_->window("Quellix").found) << "no window";
    pause_ms(700);
    send("plug");
    pause_ms(300);
  }

  void TearDown() override {
    if (pad_ >= 0) close(pad_);
    quellix::testing::stop(game_pid_);
    x_.reset();
    quellix::testing::stop(xvfb_);
  }

  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(pad_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // A button pressed and let go, each held long enough for the game's frames to see.
  void press(int button) {
    send("button " + std::to_string(button) + " 1");
    pause_ms(80);
    send("button " + std::to_string(button) + " 0");
    pause_ms(80);
  }
  Rect window_rect() {
    const auto w = x_->window("Quellix");
    return {w.x, w.y, w.width, w.height};
  }
  // The game's 320 x 200 screen as the window shows it now: each game pixel read back where the
  // window's own nearest-neighbour map put it.
  quellix::testing::Picture game_screen() {
    const Rect w = window_rect();
    Rect place = common::picture_rect(w.w, w.h);
    place.x += w.x;
    place.y += w.y;
    Scaler scaler;
    scaler.configure(320, 200, place);
    const auto shown = x_->picture();
    quellix::testing::Picture screen{320, 200, std::vector<std::uint32_t>(320 * 200)};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        screen.rgb[static_cast<std::size_t>(y * 320 + x)] =
            shown.at(scaler.first_column(x), scaler.first_row(y));
    return screen;
  }
  // The level is in and takes clicks: its status line is drawn, which the game does every
  // frame of play and never on the title. On a loaded machine that can take seconds.
  bool in_play() {
    return quellix::testing::ScreenReader(game_ / "pics2.pcx").read(game_screen(), 2, 0) ==
           "LEVEL: 1";
  }
  // The menu is on the screen: each of its five items, lit or not, where the menu puts it
  // (its picture on the sprite sheet, rows first to last, at x 0 unlit and 90 lit, shown at
  // (20, top)); most of each, for the cursor may be over one.
  bool menu_shown() {
    struct Item {
      int top, first, last;
    };
    constexpr Item kItems[] = {
        {30, 121, 133}, {46, 137, 150}, {62, 153, 166}, {78, 169, 183}, {94, 185, 199}};
    const std::string sheet_file = quellix::testing::read_file(game_ / "pics2.pcx");
    const auto sheet = quellix::testing::decode_pcx(sheet_file);
    const auto screen = game_screen();
    const auto shown = [&](const Item& item, int sheet_x) {
      int ink = 0, same = 0;
      for (int y = item.first; y < item.last; ++y) {
        for (int x = 0; x < 90; ++x) {
          const unsigned char v = sheet[static_cast<std::size_t>(y * 320 + sheet_x + x)];
          if (v == 255) continue;
          ++ink;
          same += screen.at(20 + x, item.top + y - item.first) ==
                  quellix::testing::pcx_colour(sheet_file, v);
        }
      }
      return ink > 0 && same * 10 >= ink * 9;
    };
    for (const Item& item : kItems)
      if (!shown(item, 0) && !shown(item, 90)) return false;
    return true;
  }

  TempDir home_;
  TempDir game_;
  pid_t xvfb_ = -1;
  pid_t game_pid_ = -1;
  int pad_ = -1;
  std::unique_ptr<quellix::testing::XScreen> x_;
};

struct Seen {
  std::uint64_t at_us;
  replay::Decoded event;
};

std::vector<Seen> events_of(const replay::Recording& recording) {
  std::vector<Seen> seen;
  replay::RecordedEvents events(recording);
  while (const auto event = events.next()) seen.push_back({events.clock(), *event});
  return seen;
}

// The machine time of the first press of button at (x, y), driver units, after from_us.
std::optional<std::uint64_t> pressed_at(const std::vector<Seen>& seen, std::uint16_t button, int x,
                                        int y, std::uint64_t from_us = 0) {
  std::uint16_t buttons = 0;
  for (const Seen& s : seen) {
    if (s.event.event != replay::Event::kMouse) continue;
    const bool press = (s.event.buttons & button) && !(buttons & button);
    buttons = s.event.buttons;
    if (press && s.at_us > from_us && s.event.x == x && s.event.y == y) return s.at_us;
  }
  return std::nullopt;
}

std::string ms_text(std::uint64_t us) {
  return std::to_string(us / 1000) + "." + std::to_string(1000 + us % 1000).substr(1);
}

TEST_F(DesktopPad, APadPlaysAGameToTheMenuAndOutAndItsRecordingReplaysExactly) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string scores = quellix::testing::read_file(game_ / "SCORE.DAT");
  // The pointer starts at the window's middle: the cursor at (320, 100) in driver units.
  const Rect w = window_rect();
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(w.x + w.w / 2) + " " +
                         std::to_string(w.y + w.h / 2))
                            .c_str()),
            0);
  pause_ms(300);
  ASSERT_FALSE(in_play());
  press(kButtonA);  // past the title
  // A click before the level takes clicks builds nothing.
  ASSERT_TRUE(eventually([&] { return in_play(); }, 30000)) << "the level did not come";
  for (int i = 0; i < 5; ++i) press(kDpadRight);  // a game pixel each: 2 driver units
  for (int i = 0; i < 3; ++i) press(kDpadDown);
  press(kButtonX);  // the next wall is horizontal
  press(kButtonA);  // and starts at the cursor
  pause_ms(1500);
  ASSERT_FALSE(menu_shown());
  press(kButtonStart);  // the menu
  ASSERT_TRUE(eventually([&] { return menu_shown(); }, 30000)) << "no menu";
  // The stick, slowed by the trigger (80 game pixels a second), a second to the left: over
  // "quit" (game pixels 16 to 104 across, the cursor's row within it).
  send("axis " + std::to_string(kAxisTriggerRight) + " 32767");
  send("axis " + std::to_string(kAxisLeftX) + " -32768");
  pause_ms(1000);
  send("axis " + std::to_string(kAxisLeftX) + " 0");
  pause_ms(200);
  press(kButtonA);
  const auto status = ended_within(game_pid_, 30000);
  ASSERT_TRUE(status) << "the game did not quit from its menu";
  game_pid_ = -1;
  EXPECT_EQ(*status, 0);

  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(game_ / "recordings")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const auto read = replay::read_recording(files[0]);
  ASSERT_TRUE(read.recording) << read.error;
  const std::vector<Seen> seen = events_of(*read.recording);
  const auto switched = pressed_at(seen, MouseButtons::kRight, 330, 103);
  ASSERT_TRUE(switched) << "no right button at the d-pad's place";
  const auto wall = pressed_at(seen, MouseButtons::kLeft, 330, 103, *switched);
  ASSERT_TRUE(wall) << "no left button at the d-pad's place";
  bool esc = false;
  for (const Seen& s : seen)
    esc |= s.at_us > *wall && s.event.event == replay::Event::kKey && s.event.byte == 0x01;
  EXPECT_TRUE(esc) << "Start did not reach the game as Esc";

  // The headless replay: the wall is horizontal, from the cursor at (165, 103); the run
  // ends by itself, as the window's did, leaving the same table.
  const TempDir replay_dir;
  quellix::testing::copy_game_data(kDataDir, replay_dir.path());
  const auto replayed = quellix::testing::run_program(
      kHeadless,
      {"--replay", files[0].string(), "--out", "out", "--shot-at", ms_text(*wall - 1000),
       "before.png", "--shot-at", ms_text(*wall + 500000), "after.png", "--record", "again.qrec"},
      replay_dir.path());
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto before = quellix::testing::read_png(replay_dir / "before.png");
  const auto after = quellix::testing::read_png(replay_dir / "after.png");
  ASSERT_TRUE(before && after);
  const auto changed = [&](int x, int y) {
    return before->rgb[static_cast<std::size_t>(y * before->width + x)] !=
           after->rgb[static_cast<std::size_t>(y * after->width + x)];
  };
  // A wall starts at the middle of the cursor's 5 x 5 picture, two pixels right of and below
  // its point: row 105, either side of the cursor at 165..169.
  int along = 0;
  for (int d = 1; d <= 20; ++d) along += changed(165 - d, 105) + changed(169 + d, 105);
  int across = 0;
  for (int y = 85; y <= 125; ++y) across += changed(150, y);
  EXPECT_EQ(along, 40) << "no horizontal wall from the cursor";
  // A vertical wall would change the whole column; a drifting star may change a pixel of it.
  EXPECT_LE(across, 4) << "the wall went up and down";
  EXPECT_EQ(quellix::testing::read_file(replay_dir / "out" / "SCORE.DAT"), scores);
  EXPECT_TRUE(quellix::testing::read_file(replay_dir / "again.qrec") ==
              quellix::testing::read_file(files[0]))
      << "the replay, recorded, is not the window's recording";
}

int count_colour(const quellix::testing::XPicture& p, const Rect& area, std::uint32_t colour) {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) n += p.at(x, y) == colour;
  return n;
}

TEST_F(DesktopPad, ThePadPulledOutInPlayPausesTheGameUnderTheSign) {
  ASSERT_NO_FATAL_FAILURE(start());
  press(kButtonA);  // past the title
  ASSERT_TRUE(eventually([&] { return in_play(); }, 30000)) << "the level did not come";
  const Rect sign = pause_sign_rect(window_rect());
  EXPECT_EQ(count_colour(x_->picture(), sign, kPauseSignLetters), 0);
  send("unplug");
  EXPECT_TRUE(eventually(
      [&] { return count_colour(x_->picture(), sign, kPauseSignLetters) > sign.w * sign.h / 8; },
      30000))
      << "no sign";
  const auto paused = x_->picture();
  pause_ms(800);
  EXPECT_EQ(x_->picture().rgb, paused.rgb) << "a frame advanced while paused";
}

TEST_F(DesktopPad, AGamePlayedToTheNameEntryTakesItsNameFromTheOnScreenKeyboard) {
  // A table a score of nothing still enters, in its last row.
  quellix::testing::write_file(game_ / "SCORE.DAT",
                               "ONLY LOSERS CHEAT!;\r\nP1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;"
                               "\r\nP5;600;\r\nP6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;"
                               "0;@");
  ASSERT_NO_FATAL_FAILURE(start());
  press(kButtonA);  // past the title; the game reads the table as it starts the level
  const Rect board = keyboard_rect(window_rect());
  EXPECT_EQ(count_colour(x_->picture(), board, kKeyboardChosen), 0) << "a keyboard in play";
  // The level's clock runs out: the last life goes, and the score of 0 makes the table.
  bool up = false;
  for (int waited = 0; waited < 170000 && !up; waited += 500) {
    pause_ms(500);
    up = count_colour(x_->picture(), board, kKeyboardChosen) > 0;
  }
  ASSERT_TRUE(up) << "no keyboard at the name entry";
  // The mouse moved: the keyboard goes; the pad touched: it is back.
  const Rect w = window_rect();
  ASSERT_EQ(
      std::system(("xdotool mousemove " + std::to_string(w.x + 10) + " " + std::to_string(w.y + 10))
                      .c_str()),
      0);
  const auto keyboard_shown = [&] {
    return count_colour(x_->picture(), board, kKeyboardChosen) > 0;
  };
  EXPECT_TRUE(eventually([&] { return !keyboard_shown(); }, 30000)) << "the mouse was last";
  press(kDpadRight);  // the keyboard is back; the touch that brought it moves nothing
  EXPECT_TRUE(eventually(keyboard_shown, 30000)) << "the pad was last";
  press(kButtonA);  // "1"
  press(kDpadDown);
  press(kButtonA);  // "Q"
  press(kDpadRight);
  press(kButtonA);     // "W"
  send("button 1 1");  // B: Backspace
  pause_ms(80);
  send("button 1 0");
  pause_ms(80);
  press(kButtonA);      // "W" again
  press(kButtonStart);  // Enter
  EXPECT_TRUE(eventually([&] { return !keyboard_shown(); }, 30000)) << "the keyboard stayed";
  const std::string entered =
      "ONLY LOSERS CHEAT!;\r\nP1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;"
      "\r\nP6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\n1QW;0;@";
  eventually([&] { return quellix::testing::read_file(game_ / "SCORE.DAT") == entered; }, 30000);
  EXPECT_EQ(quellix::testing::read_file(game_ / "SCORE.DAT"), entered);
  // The keyboard's keys are in the recording as the keys a keyboard makes: replayed headless,
  // the game writes the same table.
  kill(game_pid_, SIGTERM);
  waitpid(game_pid_, nullptr, 0);
  game_pid_ = -1;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(game_ / "recordings"))
    if (e.is_regular_file()) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  // The game entered the table: its recording is kept with its entry's place, score and name,
  // for as long as the entry is there.
  const fs::path table_game = game_ / "recordings" / "hiscores" / "10_0_1QW.qrec";
  ASSERT_TRUE(fs::exists(table_game));
  EXPECT_EQ(quellix::testing::read_file(table_game), quellix::testing::read_file(files[0]));
  const TempDir replay_dir;
  quellix::testing::copy_game_data(kDataDir, replay_dir.path());
  const auto replayed = quellix::testing::run_program(
      kHeadless, {"--replay", table_game.string(), "--out", "out"}, replay_dir.path());
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(quellix::testing::read_file(replay_dir / "out" / "SCORE.DAT"),
            quellix::testing::read_file(game_ / "SCORE.DAT"));
  // And the list says it can be watched.
  const auto listed = quellix::testing::run_program(
      kProgram, {"--dir", game_.path().string(), "--list-recordings"}, game_.path());
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("  10. 1QW                     0  hiscores/10_0_1QW.qrec\n"),
            std::string::npos)
      << listed.out;
}

}  // namespace
}  // namespace quellix::sdl
