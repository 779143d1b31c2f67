/*
 * Checks the window settings from the choice of their path, through the text form, to the file on
 * disk. The text tests compare whole WindowSettings values, so a field that changes unasked fails
 * as well. The file tests each work in a folder of their own, removed first in case an earlier run
 * left it, and cover saving, clearing away cut-off saves and a save that cannot succeed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

// A null pointer is a variable that is not set, an empty string one set to nothing; both must lead
// to the same path.
struct PathCase {
  const char* xdg;
  const char* home;
  std::optional<fs::path> expected;
};

TEST(SettingsPath, FollowsTheConfigHomeAndFallsBackOnDotConfig) {
  const std::vector<PathCase> cases = {
      {"/cfg", "/home/p", fs::path("/cfg/quellix/window.ini")},
      {nullptr, "/home/p", fs::path("/home/p/.config/quellix/window.ini")},
      {"", "/home/p", fs::path("/home/p/.config/quellix/window.ini")},  // empty is unset
      {"relative/dir", "/home/p", fs::path("/home/p/.config/quellix/window.ini")},
      {"/cfg", nullptr, fs::path("/cfg/quellix/window.ini")},
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(settings_path(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(Settings, WhatIsWrittenIsReadBack) {
  // The three values cover no place at all, a negative x, and a size with the place left out,
  // which must come back as unset and not as 0.
  for (const WindowSettings& s :
       {WindowSettings{}, WindowSettings{-1200, 30, 1600, 1200, true, true},
        WindowSettings{std::nullopt, std::nullopt, 320, 240, false, true}}) {
    EXPECT_EQ(parse_settings(format_settings(s)), s) << format_settings(s);
  }
}

// The expected values are listed as x, y, width, height, fullscreen and integer scale.
struct ParseCase {
  const char* text;
  WindowSettings expected;
};

TEST(Settings, AnythingUnknownOrOutOfRangeLeavesTheDefault) {
  const WindowSettings d;
  // Each bad line is dropped by itself and the others still count: "width = 1000" with a
  // commented-out second width gives 1000 by the default 720. In the last case x is too large to
  // be taken, which leaves y alone, so the whole place stays unset.
  const std::vector<ParseCase> cases = {
      {"", d},
      {"width=1280\r\nheight=960\r\n", {std::nullopt, std::nullopt, 1280, 960, false, false}},
      {"  width = 1000 \n# width=2000\n", {std::nullopt, std::nullopt, 1000, 720, false, false}},
      {"width=100\nheight=99999\n", d},            // below the smallest window, beyond any display
      {"width=12ab\nheight=\nfullscreen=1\n", d},  // not numbers, not yes/no
      {"x=10\n", d},                               // a place needs both coordinates
      {"x=10\ny=20\n", {10, 20, 960, 720, false, false}},
      {"colour=blue\n=5\nwidth\ninteger-scale=yes\n",
       {std::nullopt, std::nullopt, 960, 720, false, true}},
      {"x=99999999999\ny=0\n", d},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(parse_settings(c.text), c.expected) << c.text;
}

TEST(Settings, SavedIntoAFolderItMakesAndLoadedBack) {
  const fs::path base = fs::path(testing::TempDir()) / "quellix_settings_test";
  fs::remove_all(base);
  const fs::path file = base / "quellix" / "window.ini";
  EXPECT_EQ(load_settings(file), WindowSettings{}) << "no file yet";
  const WindowSettings s{40, 50, 1280, 960, true, false};
  std::string error;
  ASSERT_TRUE(save_settings(file, s, error)) << error;
  EXPECT_EQ(load_settings(file), s);
  EXPECT_FALSE(fs::exists(file.string() + ".new"));
  // With the permissions any new file of the player's has.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The mask can only be read by setting it, hence the two calls before this. With a mask of 022
  // the file must have 0644; one left readable by its owner alone would fail.
  EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0666 & ~mask));
  // Nothing but the file itself is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  fs::remove_all(base);
}

TEST(Settings, SavesCutOffAreClearedAwayButNotOneBeingWritten) {
  const fs::path base = fs::path(testing::TempDir()) / "quellix_settings_left";
  fs::remove_all(base);
  const fs::path file = base / "window.ini";
  fs::create_directories(base);
  // The stream is closed before the time is set back, since a later write would make the file look
  // new again.
  auto write = [](const fs::path& p, const char* text, int seconds_ago) {
    std::ofstream(p) << text;
    const std::time_t then = std::time(nullptr) - seconds_ago;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(p.c_str(), &times), 0);
  };
  write(file, "width=800\n", 60);
  write(base / "window.ini.new", "", 60);         // an earlier version's, killed while saving
  write(base / ".window.ini-Ab12Cd", "", 60);     // killed while saving
  write(base / ".window.ini-Ef34Gh", "", 0);      // just made, not yet locked
  write(base / ".window.ini-notes", "mine", 60);  // not ours
  // Another program saving at this moment.
  const int saving = ::open((base / ".window.ini-Ij56Kl").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(saving, 0);
  // An flock lock belongs to this one opening of the file, so another opening conflicts with it
  // even within the same process. It holds until the descriptor is closed, which therefore has to
  // wait until after the removal.
  ASSERT_EQ(::flock(saving, LOCK_EX), 0);
  // Writing through a second opening keeps the same file and leaves the lock in place. The file
  // now looks a minute old, like the one that is removed, so only the lock can save it.
  write(base / ".window.ini-Ij56Kl", "", 60);

  remove_left_behind_saves(file);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(base)) left.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".window.ini-Ef34Gh", ".window.ini-Ij56Kl",
                                            ".window.ini-notes", "window.ini"}));
  EXPECT_EQ(load_settings(file).width, 800);
  ::close(saving);
  fs::remove_all(base);
}

TEST(Settings, AFileInTheWayOfTheFolderIsAFailureNotACrash) {
  const fs::path base = fs::path(testing::TempDir()) / "quellix_settings_blocked";
  fs::remove_all(base);
  fs::create_directories(base);
  { std::ofstream(base / "quellix") << "not a folder"; }
  std::string error;
  // The parent folder cannot be made because a plain file has its name. The call must return false
  // and fill in the error text; an exception getting out would fail the test.
  EXPECT_FALSE(save_settings(base / "quellix" / "window.ini", WindowSettings{}, error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(base);
}

}  // namespace
}  // namespace quellix::sdl
