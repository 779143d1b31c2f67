// The desktop program in a real window, on a virtual X server with no window manager (a bare X
// session, as in a kiosk), driven with xdotool and looked at through the X server's own picture
// of its screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop_process.h"
#include "event_stream.h"
#include "header.h"
#include "mouse_buttons.h"
#include "pause_sign.h"
#include "recording_file.h"
#include "recordings.h"
#include "run_headless.h"
#include "screenshot.h"
#include "viewport.h"
#include "x_screen.h"

namespace quellix::sdl {
namespace {

using common::picture_rect;
using common::Rect;

namespace fs = std::filesystem;
using quellix::testing::TempDir;

const fs::path kProgram = QUELLIX_DESKTOP;
const fs::path kDataDir = QUELLIX_DATA_DIR;
constexpr int kScreenW = 1280;
constexpr int kScreenH = 1024;

using quellix::testing::eventually;
using quellix::testing::on_path;
using quellix::testing::pause_ms;
using quellix::testing::spawn;
using quellix::testing::stop;
using quellix::testing::wait_for;

using Picture = quellix::testing::XPicture;

Picture read_png(const fs::path& path) {
  Picture p;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgb.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < p.rgb.size(); ++i)
    p.rgb[i] =
        static_cast<std::uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  return p;
}

struct WindowPlace {
  bool found = false;
  Rect rect;  // on the screen
  std::string title;
};

class DesktopOnBareX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb") || !on_path("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh --test installs them)";
    ASSERT_TRUE(quellix::testing::start_virtual_display(kScreenW, kScreenH, xvfb_, server_options_))
        << "Xvfb did not start";
    setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
    x_ = std::make_unique<quellix::testing::XScreen>();
    ASSERT_TRUE(x_->open());
    quellix::testing::copy_game_data(kDataDir, game_.path());
  }

  void TearDown() override {
    stop(game_pid_);
    x_.reset();
    stop(xvfb_);
  }

  void start(const std::vector<std::string>& options = {}, const fs::path& log = {}) {
    std::vector<std::string> args = {kProgram.string(), "--dir", game_.path().string()};
    args.insert(args.end(), options.begin(), options.end());
    game_pid_ = spawn(args, game_.path(), -1, log);
    ASSERT_TRUE(eventually([&] { return window().found; })) << "no window";
    // Keys go to the window under the pointer: there is no window manager to give it focus.
    const WindowPlace w = window();
    xdotool("mousemove " + std::to_string(w.rect.x + w.rect.w / 2) + " " +
            std::to_string(w.rect.y + w.rect.h / 2));
    pause_ms(700);
  }

  void quit() { stop(game_pid_); }

  static void xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
  }

  // The program's top-level window: its place on the screen and its title.
  WindowPlace window() {
    const auto w = x_->window("Quellix");
    return {w.found, {w.x, w.y, w.width, w.height}, w.title};
  }

  Picture screen() { return x_->picture(); }

  std::vector<fs::path> screenshots() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(game_.path() / "screenshots", ec))
      files.push_back(e.path());
    return files;
  }

  // Past the title into play, seen running, then the Pause key: the window's picture then.
  void pause_in_play(Picture& paused) {
    xdotool("click 1");  // past the title: the balls move, the stars drift, the clock runs
    pause_ms(1000);
    const Picture playing = screen();
    pause_ms(300);
    ASSERT_NE(screen().rgb, playing.rgb) << "the game is not running";

    xdotool("key Pause");
    pause_ms(400);
    paused = screen();
  }

  // F12, and the one screenshot it wrote, once it is whole.
  void take_screenshot(fs::path& file) {
    xdotool("key F12");
    ASSERT_TRUE(eventually([&] { return screenshots().size() == 1; }));
    file = screenshots().front();
    ASSERT_TRUE(eventually([&] { return read_png(file).width == kScreenshotWidth; }));
  }
  std::vector<std::string> server_options_;  // more of Xvfb's own, set before SetUp
  TempDir home_;
  TempDir game_;
  pid_t xvfb_ = -1;
  pid_t game_pid_ = -1;
  std::unique_ptr<quellix::testing::XScreen> x_;
};

bool inside(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

int count_colour(const Picture& p, const Rect& area, std::uint32_t colour) {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) n += p.at(x, y) == colour;
  return n;
}

// Every game pixel's cell in the picture area of the screen shows what the screenshot shows
// there (sampled at the cell's middle), but for the cells under the pause sign.
void expect_screen_shows(const Picture& screen, const Rect& picture, const Picture& shot,
                         const Rect& sign) {
  int compared = 0;
  for (int sy = 0; sy < 200; ++sy) {
    for (int sx = 0; sx < 320; ++sx) {
      const int x = picture.x + (2 * sx + 1) * picture.w / 640;
      const int y = picture.y + (2 * sy + 1) * picture.h / 400;
      if (inside(sign, x, y)) continue;
      const int px = (2 * sx + 1) * shot.width / 640;
      const int py = (2 * sy + 1) * shot.height / 400;
      ASSERT_EQ(screen.at(x, y), shot.at(px, py)) << "game pixel " << sx << "," << sy;
      ++compared;
    }
  }
  EXPECT_GT(compared, 320 * 200 / 2);
}

TEST_F(DesktopOnBareX, PauseStopsTheGameUnderASignAndTheScreenshotKeyWritesTheScreen) {
  start();
  WindowPlace w = window();
  ASSERT_EQ(w.rect, (Rect{160, 152, 960, 720}));
  Picture paused;
  ASSERT_NO_FATAL_FAILURE(pause_in_play(paused));
  pause_ms(1200);
  EXPECT_EQ(screen().rgb, paused.rgb) << "a frame advanced while paused";
  const Rect sign = pause_sign_rect(w.rect);
  EXPECT_GT(count_colour(paused, sign, kPauseSignLetters), sign.w * sign.h / 8) << "no sign";
  EXPECT_EQ(count_colour(paused, w.rect, kPauseSignLetters),
            count_colour(paused, sign, kPauseSignLetters))
      << "sign colour outside the sign";

  fs::path file;
  ASSERT_NO_FATAL_FAILURE(take_screenshot(file));
  const Picture shot = read_png(file);
  EXPECT_EQ(shot.height, kScreenshotHeight);
  expect_screen_shows(paused, w.rect, shot, sign);
  // The sign is the window's: the game's screen under it has none of it.
  EXPECT_EQ(count_colour(shot, {0, 0, shot.width, shot.height}, kPauseSignLetters), 0);
  ASSERT_TRUE(eventually([&] { return window().title.find(file.string()) != std::string::npos; }))
      << window().title;

  xdotool("click 1");  // goes on with the game
  pause_ms(500);
  const Picture resumed = screen();
  EXPECT_NE(resumed.rgb, paused.rgb) << "still standing still";
  EXPECT_EQ(count_colour(resumed, sign, kPauseSignLetters), 0) << "the sign stayed";
}

// A server that shares no memory with the program (as one on another machine): the window gets
// its picture through plain image requests, and shows the same.
class DesktopOnBareXWithoutSharedMemory : public DesktopOnBareX {
 protected:
  DesktopOnBareXWithoutSharedMemory() { server_options_ = {"-extension", "MIT-SHM"}; }
};

TEST_F(DesktopOnBareXWithoutSharedMemory, TheWindowShowsTheGamesScreenAsWithSharedMemory) {
  start();
  const WindowPlace w = window();
  Picture paused;
  ASSERT_NO_FATAL_FAILURE(pause_in_play(paused));
  fs::path file;
  ASSERT_NO_FATAL_FAILURE(take_screenshot(file));
  expect_screen_shows(paused, w.rect, read_png(file), pause_sign_rect(w.rect));
}

TEST_F(DesktopOnBareX, TheSameSignShowsWhileTheWindowHasNoFocus) {
  start();
  const Rect w = window().rect;
  const Rect sign = pause_sign_rect(w);
  xdotool("click 1");
  pause_ms(800);
  ASSERT_TRUE(x_->focus_elsewhere());
  pause_ms(500);
  const Picture away = screen();
  EXPECT_GT(count_colour(away, sign, kPauseSignLetters), sign.w * sign.h / 8) << "no sign";
  pause_ms(800);
  EXPECT_EQ(screen().rgb, away.rgb) << "a frame advanced without the focus";

  ASSERT_TRUE(x_->focus_window("Quellix"));
  pause_ms(500);
  const Picture back = screen();
  EXPECT_EQ(count_colour(back, sign, kPauseSignLetters), 0) << "the sign stayed";
  pause_ms(300);
  EXPECT_NE(screen().rgb, back.rgb) << "the game did not go on";
}

TEST_F(DesktopOnBareX, FullscreenWithoutAWindowManagerShowsTheWholePictureAndComesBack) {
  start();
  xdotool("key Pause");  // the title's stars stand still, so pictures can be compared
  pause_ms(300);
  xdotool("key F12");
  ASSERT_TRUE(eventually([&] { return screenshots().size() == 1; }));
  ASSERT_TRUE(eventually([&] { return read_png(screenshots().front()).width > 0; }));
  const Picture shot = read_png(screenshots().front());
  // The screenshot's notice goes from over the picture after a few seconds.
  pause_ms(4500);

  for (int round = 0; round < 2; ++round) {
    xdotool("key F11");
    ASSERT_TRUE(eventually([&] {
      return window().rect == Rect{0, 0, kScreenW, kScreenH};
    })) << "round "
        << round << ": the window does not cover the screen";
    pause_ms(500);
    const Picture full = screen();
    const Rect picture = picture_rect(kScreenW, kScreenH);
    ASSERT_EQ(picture, (Rect{0, 32, 1280, 960}));
    const Rect sign = pause_sign_rect(picture);
    for (int y = 0; y < kScreenH; ++y) {
      for (int x = 0; x < kScreenW; ++x) {
        if (inside(sign, x, y)) continue;
        // The picture at 1280 x 960 is the screenshot itself, pixel for pixel; the bars black.
        const std::uint32_t expected = inside(picture, x, y) ? shot.at(x, y - picture.y) : 0;
        ASSERT_EQ(full.at(x, y), expected) << "round " << round << " at " << x << "," << y;
      }
    }

    xdotool("key F11");
    ASSERT_TRUE(eventually([&] {
      return window().rect == Rect{160, 152, 960, 720};
    })) << "round "
        << round << ": the window did not come back";
    pause_ms(500);
    const Rect back = window().rect;
    expect_screen_shows(screen(), back, shot, pause_sign_rect(back));
  }
}

TEST_F(DesktopOnBareX, TheWindowComesBackAsItWasLeft) {
  start({"--window", "800x600"});
  EXPECT_EQ(window().rect, (Rect{240, 212, 800, 600}));
  quit();
  const fs::path settings = home_.path() / "config" / "quellix" / "window.ini";
  EXPECT_NE(quellix::testing::read_file(settings).find("width=800\nheight=600"), std::string::npos)
      << quellix::testing::read_file(settings);

  start();
  EXPECT_EQ(window().rect, (Rect{240, 212, 800, 600}));
  xdotool("key F11");
  ASSERT_TRUE(eventually([&] { return window().rect == Rect{0, 0, kScreenW, kScreenH}; }));
  quit();

  start();
  EXPECT_TRUE(eventually([&] {
    return window().rect == Rect{0, 0, kScreenW, kScreenH};
  })) << "not fullscreen again";
  xdotool("key F11");
  EXPECT_TRUE(eventually([&] {
    return window().rect == Rect{240, 212, 800, 600};
  })) << "the window's own size is lost";
}

TEST_F(DesktopOnBareX, AWindowLargerThanTheScreenOpensAsLargeAsTheScreen) {
  // Asked for on the command line, and remembered in the settings from a larger screen.
  start({"--window", "16384x16384"});
  EXPECT_EQ(window().rect, (Rect{0, 0, kScreenW, kScreenH}));
  quit();
  const fs::path settings = home_.path() / "config" / "quellix" / "window.ini";
  quellix::testing::write_file(settings, "width=16384\nheight=900\n");
  start();
  EXPECT_EQ(window().rect, (Rect{0, 62, kScreenW, 900}));
}

TEST_F(DesktopOnBareX, OnlyGamesPlayedAndFinishedAreAmongTheRecordings) {
  const fs::path folder = game_.path() / "recordings";
  auto ours = [&] {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (recording_order(e.path().filename().string()))
        names.push_back(e.path().filename().string());
    return names;
  };
  auto everything = [&] {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  // The title shown and the window closed: no game.
  start();
  quit();
  EXPECT_EQ(everything(), 0u);

  auto kill_game = [&] {
    kill(game_pid_, SIGKILL);
    waitpid(game_pid_, nullptr, 0);
    game_pid_ = -1;
  };
  // What a killed run left is left behind only once its lock is free and it is some seconds old.
  auto age_everything = [&] {
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::time_t then = std::time(nullptr) - 60;
      const utimbuf times{then, then};
      ASSERT_EQ(utime(e.path().c_str(), &times), 0);
    }
  };
  // The title shown and killed: nothing a later start would count, and that start clears it.
  start();
  pause_ms(1500);
  kill_game();
  EXPECT_TRUE(ours().empty());
  ASSERT_EQ(everything(), 1u);
  age_everything();

  // A game killed after some seconds of play: its file is never more than a second behind, and
  // the next start gives it its name; it replays as far as it went, and says it was cut off.
  start();
  xdotool("click 1");
  pause_ms(2500);
  kill_game();
  EXPECT_TRUE(ours().empty());
  ASSERT_EQ(everything(), 1u);
  age_everything();
  start();
  ASSERT_EQ(ours().size(), 1u);
  const auto cut = replay::read_recording(folder / ours().front());
  ASSERT_TRUE(cut.recording) << cut.error;
  EXPECT_TRUE(cut.recording->cut_off);
  EXPECT_GE(cut.recording->end_us, 1000000u);
  const std::string cut_name = ours().front();

  // A game played and closed, and one hung up (SIGHUP): their recordings, whole, and nothing
  // else.
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    if (game_pid_ < 0) start();
    const std::size_t before = ours().size();
    xdotool("click 1");
    pause_ms(800);
    kill(game_pid_, signal);
    EXPECT_EQ(wait_for(game_pid_), 0);
    ASSERT_EQ(ours().size(), before + 1);
    EXPECT_EQ(everything(), before + 1);
  }
  int cut_off = 0;
  for (const auto& name : ours()) {
    const auto read = replay::read_recording(folder / name);
    ASSERT_TRUE(read.recording) << name << ": " << read.error;
    cut_off += read.recording->cut_off;
  }
  EXPECT_EQ(cut_off, 1);
  {
    // The window replays it as far as it goes, after a line that says it was cut off.
    const fs::path log = home_.path() / "cut.log";
    pid_t replay = spawn({kProgram.string(), "--dir", game_.path().string(), "--replay",
                          (folder / cut_name).string()},
                         game_.path(), -1, log);
    // At its end the replay stays on its last screen, under its sign, until a key closes it.
    ASSERT_TRUE(eventually([&] { return window().title.ends_with(" - ended"); }, 30000))
        << quellix::testing::read_file(log);
    const WindowPlace w = window();
    xdotool("mousemove " + std::to_string(w.rect.x + w.rect.w / 2) + " " +
            std::to_string(w.rect.y + w.rect.h / 2));
    // The window closes at the key's press: xdotool may find it gone for the release.
    [[maybe_unused]] const int closed = std::system("xdotool key q");
    EXPECT_EQ(wait_for(replay), 0);
    const std::string said = quellix::testing::read_file(log);
    EXPECT_NE(said.find(cut_name + ": cut off: the file stops short at machine time "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("out of step"), std::string::npos) << said;
  }
}

// Closing a replay's window before its end is the player's choice, not a replay gone astray: it
// says where it was closed, and ends as a closed game does.
TEST_F(DesktopOnBareX, AReplayClosedBeforeItsEndSaysItWasClosed) {
  start();
  xdotool("click 1");
  pause_ms(3000);
  quit();
  std::vector<fs::path> recordings;
  for (const auto& e : fs::directory_iterator(game_.path() / "recordings"))
    recordings.push_back(e.path());
  ASSERT_EQ(recordings.size(), 1u);

  const fs::path log = home_.path() / "replay.log";
  start({"--replay", recordings.front().string()}, log);
  pause_ms(500);
  kill(game_pid_, SIGTERM);
  EXPECT_EQ(wait_for(game_pid_), 0);
  const std::string said = quellix::testing::read_file(log);
  EXPECT_EQ(said.find("out of step"), std::string::npos) << said;
  EXPECT_NE(said.find("quellix: the replay was closed at machine time "), std::string::npos)
      << said;
}

// No display at all: a recording that cannot be replayed is refused before a window is asked
// for, with the status of a refused recording.
TEST(DesktopReplayRefusal, ADamagedRecordingIsRefusedBeforeAnyWindow) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const TempDir dir;
  quellix::testing::copy_game_data(kDataDir, dir.path());
  quellix::testing::write_file(dir / "garbage.qrec", "this is no recording at all");
  quellix::testing::write_file(dir / "empty.qrec", "");
  for (const char* name : {"garbage.qrec", "empty.qrec", "missing.qrec"}) {
    SCOPED_TRACE(name);
    const auto run = quellix::testing::run_program(
        kProgram, {"--dir", dir.path().string(), "--replay", name}, dir.path());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("quellix: " + std::string(name) + ": ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// Left-button presses the game saw in the recording of the game in folder.
int left_presses(const fs::path& folder) {
  int presses = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    const auto read = replay::read_recording(e.path());
    if (!read.recording) continue;
    replay::RecordedEvents events(*read.recording);
    std::uint16_t buttons = 0;
    while (const auto event = events.next()) {
      if (event->event != replay::Event::kMouse) continue;
      presses += (event->buttons & common::MouseButtons::kLeft) &&
                 !(buttons & common::MouseButtons::kLeft);
      buttons = event->buttons;
    }
  }
  return presses;
}

// With the game paused by the Pause key while the button is down and away, too: the game goes
// on with the key again, and the click after that is seen.
TEST_F(DesktopOnBareX, AClickReleasedOverAnotherWindowDoesNotCostTheNextOne) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused by the key" : "running");
    start();
    xdotool("click 1");  // past the title
    pause_ms(500);
    xdotool("mousedown 1");
    pause_ms(300);
    if (paused) xdotool("key Pause");
    // Another program takes the focus (the window lets the mouse go then), and the button comes
    // up over it.
    ASSERT_TRUE(x_->focus_elsewhere());
    pause_ms(300);
    const Rect w = window().rect;
    xdotool("mousemove 5 5 mouseup 1");
    pause_ms(300);
    ASSERT_TRUE(x_->focus_window("Quellix"));
    xdotool("mousemove " + std::to_string(w.x + w.w / 2) + " " + std::to_string(w.y + w.h / 2));
    pause_ms(500);
    if (paused) {
      xdotool("key Pause");
      pause_ms(300);
    }
    xdotool("click 1");  // the next click
    pause_ms(500);
    quit();
    EXPECT_EQ(left_presses(game_.path() / "recordings"), 3);
    fs::remove_all(game_.path() / "recordings");
  }
}

// Every game is recorded, and the recording's header reads the data files first: a folder where
// one should be is still only a file the game cannot open, with the game's own last words.
TEST_F(DesktopOnBareX, AFolderForADataFileEndsTheGameWithItsOwnMessage) {
  struct Case {
    const char* file;
    const char* message;
    bool after_the_title;  // the table is read once the title screen is left
  };
  const Case cases[] = {
      {"pics2.pcx", "Couldn't open palette-file 'pics2.pcx'.", false},
      {"bg2.pcx", "Couldn't open picture-file 'bg2.pcx'.", false},
      {"SCORE.DAT", "ERROR: File SCORE.DAT is missing!", true},
  };
  const fs::path log = home_.path() / "game.log";
  for (const auto& [file, message, after_the_title] : cases) {
    SCOPED_TRACE(file);
    const std::string kept = quellix::testing::read_file(game_.path() / file);
    fs::remove(game_.path() / file);
    fs::create_directories(game_.path() / file / "inside");
    start({}, log);
    // The game asks for the mouse to move before it reads its files.
    xdotool("mousemove_relative 5 5");
    if (after_the_title) {
      pause_ms(700);
      xdotool("click 1");
    }
    ASSERT_TRUE(eventually([&, message = message] {
      return quellix::testing::read_file(log).find(message) != std::string::npos;
    })) << quellix::testing::read_file(log);
    // The last words stay up until the player has seen them.
    xdotool("key space");
    EXPECT_EQ(wait_for(game_pid_), 1);
    fs::remove_all(game_.path() / file);
    quellix::testing::write_file(game_.path() / file, kept);
  }
}

TEST_F(DesktopOnBareX, AFolderToReplayIsRefusedLikeAnUnreadableFile) {
  fs::create_directories(game_.path() / "folder.qrec" / "inside");
  const fs::path log = home_.path() / "replay.log";
  pid_t replay = spawn({kProgram.string(), "--dir", game_.path().string(), "--replay",
                        (game_.path() / "folder.qrec").string()},
                       game_.path(), -1, log);
  EXPECT_EQ(wait_for(replay), 2);
  EXPECT_NE(quellix::testing::read_file(log).find("folder.qrec: cannot be read"), std::string::npos)
      << quellix::testing::read_file(log);
}

TEST_F(DesktopOnBareX, AReplayOutOfStepEndsWithItsOwnStatus) {
  // A recording of these very files whose run ends before the game's first call.
  {
    replay::RecordingWriter writer(game_.path() / "other.qrec",
                                   replay::describe_start(game_.path(), {12, 0, 0, 0}, 1000));
    writer.write("\x08");
    ASSERT_TRUE(writer.close()) << writer.error();
  }
  const fs::path log = home_.path() / "replay.log";
  start({"--replay", (game_.path() / "other.qrec").string()}, log);
  ASSERT_TRUE(eventually([&] {
    return quellix::testing::read_file(log).find("the replay went out of step") !=
           std::string::npos;
  })) << quellix::testing::read_file(log);
  xdotool("key space");
  EXPECT_EQ(wait_for(game_pid_), 4);
}

// The pixels of a part of a picture, row by row.
std::vector<std::uint32_t> part(const Picture& p, const Rect& area) {
  std::vector<std::uint32_t> pixels;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) pixels.push_back(p.at(x, y));
  return pixels;
}

// The open menu sleeps between the player's moves; each move must still wake it and reach the
// window, every time, and its keys too.
TEST_F(DesktopOnBareX, TheOpenMenuFollowsTheMouseAndItsKeyWhileItSleeps) {
  start();
  const Rect w = window().rect;
  // A game pixel's middle on the screen.
  const auto at = [&](int gx, int gy) {
    return std::to_string(w.x + (2 * gx + 1) * w.w / 640) + " " +
           std::to_string(w.y + (2 * gy + 1) * w.h / 400);
  };
  // The menu's box: its items and their frame (game pixels 18..110 x 27..111).
  const Rect box{w.x + 18 * w.w / 320, w.y + 27 * w.h / 200, 93 * w.w / 320, 85 * w.h / 200};
  xdotool("click 1");  // past the title
  pause_ms(500);
  xdotool("key Escape");
  // Nothing in the menu moves by itself: once two looks agree, it waits for the player.
  std::vector<std::uint32_t> first;
  ASSERT_TRUE(eventually([&] {
    const auto before = part(screen(), box);
    pause_ms(100);
    first = part(screen(), box);
    return before == first;
  }));
  std::vector<std::uint32_t> third;
  for (int round = 0; round < 3; ++round) {
    xdotool("mousemove " + at(60, 67));  // over the third item, the hi-scores
    ASSERT_TRUE(eventually([&] {
      third = part(screen(), box);
      return third != first;
    })) << "round "
        << round << ": the menu did not follow the mouse";
    xdotool("mousemove " + at(60, 35));  // over the first
    ASSERT_TRUE(eventually([&] { return part(screen(), box) != third; }))
        << "round " << round << ": the menu did not follow the mouse back";
    // Away from the box, with the first item lit, as it opened.
    xdotool("mousemove " + at(160, 100));
    ASSERT_TRUE(eventually([&] { return part(screen(), box) == first; }))
        << "round " << round << ": the first item is not as it was";
  }
  xdotool("key Escape");  // closes the menu: the game goes on
  ASSERT_TRUE(eventually([&] {
    const Picture a = screen();
    pause_ms(100);
    return screen().rgb != a.rgb;
  })) << "ESC did not close the menu";
}

// A replay with nowhere to run (no temporary folder for its scratch copy) is one the host could
// not run: status 3, as the headless program gives.
TEST_F(DesktopOnBareX, AReplayWithNoScratchFolderEndsWithTheHostsStatus) {
  {
    replay::RecordingWriter writer(game_.path() / "game.qrec",
                                   replay::describe_start(game_.path(), {12, 0, 0, 0}, 1000));
    writer.write("\x08");
    ASSERT_TRUE(writer.close()) << writer.error();
  }
  const fs::path log = home_.path() / "replay.log";
  const fs::path not_a_folder = home_.path() / "not-a-folder";
  quellix::testing::write_file(not_a_folder, "a file");
  const char* kept = std::getenv("TMPDIR");
  const std::string kept_value = kept ? kept : "";
  setenv("TMPDIR", not_a_folder.c_str(), 1);
  start({"--replay", (game_.path() / "game.qrec").string()}, log);
  if (kept)
    setenv("TMPDIR", kept_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_TRUE(eventually([&] {
    return quellix::testing::read_file(log).find("no folder to replay in") != std::string::npos;
  })) << quellix::testing::read_file(log);
  xdotool("key space");
  EXPECT_EQ(wait_for(game_pid_), 3);
}

}  // namespace
}  // namespace quellix::sdl
