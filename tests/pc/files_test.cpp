// Files replaced whole: the bytes land, and the host hears of the save (and only of a save).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dos.h"
#include "fake_host.h"
#include "fs_faults.h"
#include "machine.h"
#include "other_process.h"

namespace quellix::pc {
namespace {

namespace fs = std::filesystem;

class SavingHost : public testing::FakeHost {
 public:
  void file_saved(const char* name) override { saved.emplace_back(name); }
  std::vector<std::string> saved;
};

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quellix-files-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    old_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(folder_);
  }
  fs::path folder_, old_;
};

TEST_F(ReplaceFile, WritesTheBytesAndTellsTheHost) {
  SavingHost host;
  std::ofstream("T.DAT") << "old";
  ASSERT_TRUE(replace_file("T.DAT", std::string_view("new\0bytes", 9)));
  std::ifstream in("T.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("new\0bytes", 9));
  EXPECT_EQ(host.saved, std::vector<std::string>{"T.DAT"});
}

TEST_F(ReplaceFile, AFailedSaveIsNotReported) {
  SavingHost host;
  EXPECT_FALSE(replace_file("no-such-folder/T.DAT", "x"));
  EXPECT_TRUE(host.saved.empty());
}

// A host whose copy of the disk others change behind its back (a browser's tabs): it brings the
// file up to date when its turn starts, and notes every call in order.
class TurnTakingHost : public testing::FakeHost {
 public:
  void file_update_starting(const char* name) override {
    calls.push_back(std::string("starting ") + name);
    if (!fresh.empty()) std::ofstream(name, std::ios::binary | std::ios::trunc) << fresh;
  }
  void file_saved(const char* name) override { calls.push_back(std::string("saved ") + name); }
  void file_update_ended(const char* name) override {
    calls.push_back(std::string("ended ") + name);
  }
  std::string fresh;
  std::vector<std::string> calls;
};

TEST_F(ReplaceFile, AnUpdateIsMadeFromWhatTheHostBroughtUpToDateAtTheStartOfItsTurn) {
  TurnTakingHost host;
  host.fresh = "another tab's";
  std::ofstream("T.DAT") << "stale";
  std::string given;
  ASSERT_TRUE(update_file("T.DAT", [&](const std::string* current) {
    given = current ? *current : "none";
    return given + "+mine";
  }));
  EXPECT_EQ(given, "another tab's");
  std::ifstream in("T.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another tab's+mine");
}

TEST_F(ReplaceFile, TheHostsTurnEndsAfterTheSaveAndAfterAFailedOneToo) {
  struct Case {
    const char* name;
    bool saved;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"T.DAT", true, {"starting T.DAT", "saved T.DAT", "ended T.DAT"}},
      {"no-such-folder/T.DAT",
       false,
       {"starting no-such-folder/T.DAT", "ended no-such-folder/T.DAT"}},
      // A folder is no file to replace: the save fails once the old file has been looked at.
      {".", false, {"starting .", "ended ."}},
  };
  for (const Case& c : cases) {
    TurnTakingHost host;
    EXPECT_EQ(update_file(c.name, [](const std::string*) { return std::string("x"); }), c.saved)
        << c.name;
    EXPECT_EQ(host.calls, c.calls) << c.name;
  }
}

TEST_F(ReplaceFile, AnUpdateIsMadeFromTheFileAsItIsWhileOtherSaversWait) {
  std::ofstream("T.DAT") << "old";
  bool others_wait = false;
  ASSERT_TRUE(update_file("T.DAT", [&](const std::string* current) {
    // Another saver, a moment later, finds the file taken.
    const int other = ::open("T.DAT", O_RDONLY);
    others_wait = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
    return (current ? *current : std::string("none")) + "+new";
  }));
  EXPECT_TRUE(others_wait);
  std::ifstream in("T.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old+new");
}

TEST_F(ReplaceFile, TheFirstSaveOfAFileKeepsAnotherSaverWaitingToo) {
  // Another game saves while this one makes the file's first contents; it outlives this save,
  // which it has to wait for.
  std::optional<testing::Child> other;
  ASSERT_TRUE(update_file("T.DAT", [&](const std::string* current) {
    testing::Signal started;
    other.emplace([&] {
      started.be_giver();
      started.give();
      const bool saved = update_file("T.DAT", [](const std::string* mine) {
        return (mine ? *mine : std::string("none")) + "+other";
      });
      return saved ? 0 : 1;
    });
    started.be_waiter();
    EXPECT_TRUE(started.wait());
    // Time enough for a saver that does not wait to be done before this one is.
    ::usleep(200 * 1000);
    return (current ? *current : std::string("none")) + "+first";
  }));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->wait(), 0);
  // The other game's save came after this one's and was made from it.
  std::ifstream in("T.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "none+first+other");
}

// How flock says that a file system has no locks for this descriptor: NFS emulates flock with
// fcntl locks, which refuse a folder opened only for reading; other mounts have no locks at all.
const int kNoLocks[] = {EBADF, ENOLCK, EOPNOTSUPP, EINVAL};

TEST_F(ReplaceFile, WhereLocksAreNotToBeHadTheSaveGoesAheadWithoutTakingTurns) {
  for (const int error : kNoLocks) {
    SCOPED_TRACE(std::strerror(error));
    for (const bool file_there : {false, true}) {
      SCOPED_TRACE(file_there ? "the file is there" : "the first save");
      fs::remove("T.DAT");
      if (file_there) std::ofstream("T.DAT") << "old";
      quellix::test::FsFaults planted;
      planted.flock_on_folder = error;
      planted.flock_on_file = error;
      const quellix::test::PlantedFaults faults(planted);
      ASSERT_TRUE(update_file("T.DAT", [](const std::string* current) {
        return (current ? *current : std::string("none")) + "+new";
      }));
      std::ifstream in("T.DAT", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                file_there ? "old+new" : "none+new");
      // Without a lock no start can tell a save cut off from one under way: leftovers stay.
      std::ofstream("T.DAT.a1B2c3") << "x";
      EXPECT_EQ(remove_stale_temporaries("T.DAT"), 0);
      EXPECT_TRUE(fs::exists("T.DAT.a1B2c3"));
      fs::remove("T.DAT.a1B2c3");
    }
  }
}

// What a save cut off by a kill leaves, and names that only look alike.
const char* const kLeftovers[] = {"T.DAT.a1B2c3", "T.DAT.XXXXXX"};
const char* const kOthers[] = {"T.DAT.bak", "T.DAT.abcdefg", "T.DAT.abc-ef", "U.DAT.abcdef",
                               "T.DAT"};

void plant(const char* const* names, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) std::ofstream(names[k]) << "x";
}

TEST_F(ReplaceFile, AStartRemovesOnlyTheTemporariesOfSavesCutOff) {
  plant(kLeftovers, std::size(kLeftovers));
  plant(kOthers, std::size(kOthers));
  fs::create_directory("T.DAT.folder");
  EXPECT_EQ(remove_stale_temporaries("T.DAT"), 2);
  for (const char* name : kLeftovers) EXPECT_FALSE(fs::exists(name)) << name;
  for (const char* name : kOthers) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_TRUE(fs::is_directory("T.DAT.folder"));
  // With no file yet, its folder's lock is the one taken.
  fs::remove("T.DAT");
  plant(kLeftovers, 1);
  EXPECT_EQ(remove_stale_temporaries("T.DAT"), 1);
  EXPECT_FALSE(fs::exists(kLeftovers[0]));
}

TEST_F(ReplaceFile, ASaveUnderWayKeepsItsTemporary) {
  for (const bool file_there : {true, false}) {
    SCOPED_TRACE(file_there ? "the file is there" : "the first save");
    fs::remove("T.DAT");
    if (file_there) std::ofstream("T.DAT") << "old";
    // Another game is saving: it holds the savers' lock, and its temporary is in the folder.
    testing::Signal saving;
    testing::Child other([&] {
      saving.be_giver();
      update_file("T.DAT", [&](const std::string*) {
        std::ofstream("T.DAT.a1B2c3") << "new";
        saving.give();
        for (;;) ::pause();
        return std::string();
      });
      return 0;
    });
    saving.be_waiter();
    ASSERT_TRUE(saving.wait());
    EXPECT_EQ(remove_stale_temporaries("T.DAT"), 0);
    EXPECT_TRUE(fs::exists("T.DAT.a1B2c3"));
    // The other game is killed half-way: what it left is stale now.
    EXPECT_EQ(other.kill(), 128 + SIGKILL);
    EXPECT_EQ(remove_stale_temporaries("T.DAT"), 1);
    EXPECT_FALSE(fs::exists("T.DAT.a1B2c3"));
  }
}

TEST_F(ReplaceFile, AMissingFileIsMadeWithTheUsualPermissions) {
  const mode_t old_mask = ::umask(027);
  bool told_missing = false;
  const bool saved = update_file("T.DAT", [&](const std::string* current) {
    told_missing = current == nullptr;
    return std::string("x");
  });
  ::umask(old_mask);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(told_missing);
  EXPECT_EQ(fs::status("T.DAT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplaceFile, AFolderIsNoFileToOpenOrToReplace) {
  fs::create_directories("T.DAT/inside");
  errno = 0;
  EXPECT_EQ(pc::fopen("T.DAT", "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(replace_file("T.DAT", "x"));
  EXPECT_TRUE(fs::is_directory("T.DAT/inside"));
}

TEST_F(ReplaceFile, TheMachineKnowsWhichFilesTheProgramAskedFor) {
  reset_machine();
  std::ofstream("there.dat") << "x";
  EXPECT_FALSE(program_opened("there.dat"));
  std::FILE* file = fopen("there.dat", "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(fopen("missing.dat", "rb"), nullptr);
  EXPECT_TRUE(program_opened("there.dat"));
  EXPECT_TRUE(program_opened("missing.dat"));  // asked for, though not there
  EXPECT_FALSE(program_opened("other.dat"));
  reset_machine();
  EXPECT_FALSE(program_opened("there.dat"));
}

}  // namespace
}  // namespace quellix::pc
