// The folders replays run in: a replay killed half-way leaves its folder, which the next replay
// removes, and never one that another replay is using at that moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fs_faults.h"
#include "other_process.h"
#include "run_headless.h"
#include "scratch_folder.h"

namespace quellix::testing {
namespace {

namespace fs = std::filesystem;

// The system's temporary folder, for this test a folder of its own.
class ScratchFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    if (old) old_tmpdir_ = old;
    setenv("TMPDIR", tmp_.path().c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(tmp_.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir tmp_;
  std::string old_tmpdir_;
};

TEST_F(ScratchFolders, AKilledReplaysFolderGoesAndARunningOnesStays) {
  const replay::Header header{};
  // Another replay, running until it is killed.
  Signal running;
  Child other([&] {
    running.be_giver();
    const replay::ScratchFolder scratch(tmp_.path(), header);
    running.give();
    for (;;) ::pause();
    return 0;
  });
  running.be_waiter();
  ASSERT_TRUE(running.wait());
  const std::vector<std::string> before = names();
  ASSERT_EQ(before.size(), 1u);
  {
    const replay::ScratchFolder mine(tmp_.path(), header);
    // The other replay's folder is in use: it stays.
    EXPECT_TRUE(fs::is_directory(tmp_ / before[0]));
    EXPECT_EQ(names().size(), 2u);
  }
  EXPECT_EQ(names(), before);
  EXPECT_EQ(other.kill(), 128 + SIGKILL);
  // Killed: its folder is left, until the next replay.
  EXPECT_EQ(names(), before);
  { const replay::ScratchFolder next(tmp_.path(), header); }
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(ScratchFolders, AReplayStartingMeanwhileLeavesAFolderNotYetLockedAlone) {
  // Another replay starts at the moment this one has made its lock file but not yet locked it.
  const replay::Header header{};
  std::vector<std::string> seen_by_other;
  bool other_started = false;
  quellix::test::FsFaults planted;
  planted.before_lock = [&] {
    try {
      const replay::ScratchFolder other(tmp_.path(), header);
      other_started = true;
      seen_by_other = names();
    } catch (const fs::filesystem_error& e) {
      ADD_FAILURE() << e.what();
    }
  };
  const quellix::test::PlantedFaults faults(planted);
  const replay::ScratchFolder mine(tmp_.path(), header);
  ASSERT_TRUE(other_started);
  // Both folders were there while the other ran, and this one's still is.
  EXPECT_EQ(seen_by_other.size(), 2u);
  EXPECT_TRUE(fs::is_directory(mine.path()));
  EXPECT_EQ(names(), std::vector<std::string>{mine.path().filename().string()});
}

TEST_F(ScratchFolders, OnlyOurOwnLeftoversAreRemoved) {
  // Named like ours but not made by a replay (no lock file, new): someone may be making it.
  for (const char* name :
       {"quellix-replay-abc123", "quellix-replay-long-name", "quellix-replay-x", "other-abc123"})
    fs::create_directories(tmp_ / name / "inside");
  write_file(tmp_ / "quellix-replay-fil123", "a file, not a folder");
  const std::vector<std::string> before = names();
  { const replay::ScratchFolder scratch(tmp_.path(), replay::Header{}); }
  EXPECT_EQ(names(), before);
  // A killed replay's folder: its lock file is there, and free.
  fs::create_directories(tmp_ / "quellix-replay-Zz9Yy8");
  write_file(tmp_ / "quellix-replay-Zz9Yy8" / ".in-use", "");
  write_file(tmp_ / "quellix-replay-Zz9Yy8" / "SCORE.DAT", "a table");
  { const replay::ScratchFolder scratch(tmp_.path(), replay::Header{}); }
  EXPECT_EQ(names(), before);
}

}  // namespace
}  // namespace quellix::testing
