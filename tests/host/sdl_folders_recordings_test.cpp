#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "fs_faults.h"
#include "recordings.h"
#include "run_headless.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

using common::local_time;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// As if the file had last been written this many seconds ago.
void age(const fs::path& file, int seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const utimbuf times{then, then};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

TEST(DesktopRecordings, TheNewestTwentyOfOursAreKeptAndNothingElseIsTouched) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  fs::create_directories(folder);
  // Nineteen games an hour apart, three more in the first second, and files that are not ours.
  for (int hour = 0; hour < 19; ++hour)
    testing::write_file(folder / recording_name(local_time(2026, 1, 1, hour, 0, 0)), "x");
  for (int sequence : {2, 3, 10})
    testing::write_file(folder / recording_name(local_time(2026, 1, 1, 0, 0, 0), sequence), "x");
  const std::vector<std::string> not_ours = {"0-my-best.qrec", "notes.txt",
                                             "2020-01-01_00-00-00.qrec.txt"};
  for (const std::string& name : not_ours) testing::write_file(folder / name, "mine");

  NewRecording next(folder, local_time(2026, 1, 2, 12, 0, 0));
  testing::write_file(next.file(), "game");
  EXPECT_EQ(next.keep(), folder / "2026-01-02_12-00-00.qrec");

  std::vector<std::string> expected = not_ours;
  // Three of the first second go, the plain name first; its tenth game stays.
  expected.push_back(recording_name(local_time(2026, 1, 1, 0, 0, 0), 10));
  for (int hour = 1; hour < 19; ++hour)
    expected.push_back(recording_name(local_time(2026, 1, 1, hour, 0, 0)));
  expected.push_back("2026-01-02_12-00-00.qrec");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(folder), expected);
}

TEST(DesktopRecordings, GamesStartedTogetherKeepOneFileEach) {
  const testing::TempDir dir;
  const fs::path folder = dir / "new" / "recordings";
  const std::tm t = local_time(2026, 3, 4, 5, 6, 7);
  // Three games in one second, all writing at once; they end in another order.
  NewRecording first(folder, t);
  NewRecording second(folder, t);
  NewRecording third(folder, t);
  EXPECT_NE(first.file(), second.file());
  testing::write_file(first.file(), "first");
  testing::write_file(second.file(), "second");
  testing::write_file(third.file(), "third");
  EXPECT_EQ(second.keep().filename(), "2026-03-04_05-06-07.qrec");
  EXPECT_EQ(first.keep().filename(), "2026-03-04_05-06-07-2.qrec");
  EXPECT_EQ(third.keep().filename(), "2026-03-04_05-06-07-3.qrec");
  EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07.qrec"), "second");
  EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07-2.qrec"), "first");
  EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07-3.qrec"), "third");
  EXPECT_EQ(names_in(folder).size(), 3u);
}

TEST(DesktopRecordings, AGameWhoseRecordingCannotBeLockedIsNotRecorded) {
  // Unlocked, a running game's recording would look left behind to the next start.
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  for (const int error : {ENOLCK, EBADF}) {
    quellix::test::FsFaults planted;
    planted.flock_on_file = error;
    const quellix::test::PlantedFaults faults(planted);
    EXPECT_THROW(NewRecording(folder, local_time(2026, 3, 4, 5, 6, 7)), fs::filesystem_error);
    EXPECT_TRUE(names_in(folder).empty());
  }
}

// Where the folder has no hard links (and, in the last case, no renaming that keeps out of
// another's way either), the recording still takes its name only once whole, exclusively.
TEST(DesktopRecordings, NamingAWholeRecordingWithoutHardLinks) {
  struct Case {
    const char* what;
    int renameat2;
    bool empty_name_allowed;
  };
  for (const Case c : {Case{"renamed where nothing is", 0, false},
                       Case{"no such rename: claimed first", EINVAL, true},
                       Case{"an old kernel: claimed first", ENOSYS, true}}) {
    SCOPED_TRACE(c.what);
    const testing::TempDir dir;
    const fs::path folder = dir / "recordings";
    const std::tm t = local_time(2026, 3, 4, 5, 6, 7);
    NewRecording first(folder, t);
    NewRecording second(folder, t);
    testing::write_file(first.file(), "first");
    testing::write_file(second.file(), "second");
    bool saw_empty_recording = false;
    quellix::test::FsFaults planted;
    planted.link = EPERM;
    planted.renameat2 = c.renameat2;
    planted.before_rename = [&](const char*, const char* to) {
      struct stat st {};
      if (::stat(to, &st) == 0 && st.st_size == 0) saw_empty_recording = true;
    };
    const quellix::test::PlantedFaults faults(planted);
    EXPECT_EQ(first.keep().filename(), "2026-03-04_05-06-07.qrec");
    EXPECT_EQ(second.keep().filename(), "2026-03-04_05-06-07-2.qrec");
    // A kill at the rename leaves no empty recording where a rename can keep out of the way.
    EXPECT_EQ(saw_empty_recording, c.empty_name_allowed);
    EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07.qrec"), "first");
    EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07-2.qrec"), "second");
    EXPECT_EQ(names_in(folder).size(), 2u);
  }
}

TEST(DesktopRecordings, ARecordingNotKeptLeavesNothing) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  {
    NewRecording unfinished(folder, local_time(2026, 3, 4, 5, 6, 7));
    testing::write_file(unfinished.file(), "half a game");
    // While it is written, it is nobody's recording.
    EXPECT_FALSE(recording_order(unfinished.file().filename().string()));
  }
  EXPECT_TRUE(names_in(folder).empty());
}

TEST(DesktopRecordings, OnlyTheUnfinishedRecordingsOfGamesGoneAreRemoved) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  fs::create_directories(folder);
  // A game killed a minute ago, and one killed just now: no lock on either.
  const fs::path killed = folder / (std::string(kUnfinishedPrefix) + "Ab12Cd");
  const fs::path just_now = folder / (std::string(kUnfinishedPrefix) + "Ef34Gh");
  testing::write_file(killed, "");
  age(killed, 60);
  testing::write_file(just_now, "");
  // A game still running, that last wrote a minute ago.
  NewRecording running(folder, local_time(2026, 3, 4, 5, 6, 7));
  age(running.file(), 60);
  // Files of the player's that only look alike.
  const fs::path player = folder / (std::string(kUnfinishedPrefix) + "notes.txt");
  testing::write_file(player, "mine");
  age(player, 60);
  const fs::path recording = folder / "2026-03-04_05-06-07.qrec";
  testing::write_file(recording, "");
  age(recording, 60);

  remove_stale_recordings(folder);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(just_now));
  EXPECT_TRUE(fs::exists(running.file()));
  EXPECT_TRUE(fs::exists(player));
  EXPECT_TRUE(fs::exists(recording));
}

}  // namespace
}  // namespace quellix::sdl

namespace quellix::sdl {
namespace {

// A game's file left behind by a crash or a kill is the game as far as it went: the next start
// gives it its recording's name, the first free one of its second.
TEST(DesktopRecordings, AGameCutOffTakesItsNameAtTheNextStart) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  fs::create_directories(folder);
  const std::string game = kPlayedPrefix;
  const fs::path taken = folder / "2026-03-04_05-06-07.qrec";
  testing::write_file(taken, "an earlier game of that second");
  const fs::path killed = folder / (game + "2026-03-04_05-06-07-Ab12Cd");
  testing::write_file(killed, "half a game");
  age(killed, 60);
  const fs::path just_now = folder / (game + "2026-03-04_05-06-08-Ef34Gh");
  testing::write_file(just_now, "");
  const fs::path player = folder / (game + "notes.txt");
  testing::write_file(player, "mine");
  age(player, 60);
  // A game still running, marked a game, that last wrote a minute ago.
  NewRecording running(folder, local_time(2026, 3, 4, 5, 6, 9));
  running.mark_played();
  EXPECT_EQ(running.file().filename().string().rfind(game + "2026-03-04_05-06-09-", 0), 0u)
      << running.file();
  age(running.file(), 60);

  remove_stale_recordings(folder);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(testing::read_file(folder / "2026-03-04_05-06-07-2.qrec"), "half a game");
  EXPECT_EQ(testing::read_file(taken), "an earlier game of that second");
  EXPECT_TRUE(fs::exists(just_now));
  EXPECT_TRUE(fs::exists(player));
  EXPECT_TRUE(fs::exists(running.file()));
  // Marked, the running game still takes its name at its end as any other.
  EXPECT_EQ(running.keep().filename(), "2026-03-04_05-06-09.qrec");
  EXPECT_EQ(names_in(folder).size(), 5u);
}

TEST(DesktopRecordings, AMarkedGameNotKeptLeavesNothing) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  {
    NewRecording unfinished(folder, local_time(2026, 3, 4, 5, 6, 7));
    unfinished.mark_played();
    testing::write_file(unfinished.file(), "half a game");
  }
  EXPECT_TRUE(names_in(folder).empty());
}

}  // namespace
}  // namespace quellix::sdl
