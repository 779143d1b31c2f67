/*
 * Runs the move of an old score table on real files in a temporary folder. Each test fills the old
 * folder, which lies inside the new one, calls move_old_score_file on the new one and then looks
 * at what is left in both. The fixture clears everything before and after, so no test sees
 * another's files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "game_folder.h"
#include "old_score_file.h"

namespace quellix::sdl {
namespace {

using common::kScoreFile;

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the next call reads them.
void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing table shows up as a
// mismatch.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A table with every byte value in it, so that any change on the way shows.
std::string every_byte() {
  std::string bytes;
  // 7 shares no factor with 256, so any 256 steps in a row give each value once and 512 give it
  // twice; i = 37 gives 259 % 256 = 3.
  for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  return bytes;
}

class OldScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("quellix_old_scores_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
              "quellix";
    old_ = old_game_folder(folder_);
    // A killed run with the same process number may have left this folder. Creating the old folder
    // afterwards makes the new one too, as its parent.
    fs::remove_all(folder_.parent_path());
    fs::create_directories(old_);
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  fs::path folder_;
  fs::path old_;
};

TEST_F(OldScoreFile, TheOldFolderIsTheOneOfTheFirstBuilds) {
  EXPECT_EQ(old_game_folder("/home/me/.local/share/quellix"),
            fs::path("/home/me/.local/share/quellix/quellix"));
}

TEST_F(OldScoreFile, TheOldTableMovesUpByteForByteAndTheOldCopiesGo) {
  write(old_ / kScoreFile, every_byte());
  write(old_ / "pics2.pcx", "old sprites");
  write(old_ / "bg2.pcx", "old background");
  move_old_score_file(folder_);
  EXPECT_EQ(read(folder_ / kScoreFile), every_byte());
  EXPECT_FALSE(fs::exists(old_));
  // Once moved, a second start finds nothing more to move and keeps the table.
  move_old_score_file(folder_);
  EXPECT_EQ(read(folder_ / kScoreFile), every_byte());
}

TEST_F(OldScoreFile, ATableAlreadyInTheNewFolderIsNeverReplaced) {
  write(folder_ / kScoreFile, "the new table");
  write(old_ / kScoreFile, every_byte());
  move_old_score_file(folder_);
  EXPECT_EQ(read(folder_ / kScoreFile), "the new table");
  // Neither table is lost.
  EXPECT_EQ(read(old_ / kScoreFile), every_byte());
}

TEST_F(OldScoreFile, ThePlayersOwnFilesInTheOldFolderStay) {
  write(old_ / kScoreFile, every_byte());
  write(old_ / "notes.txt", "mine");
  move_old_score_file(folder_);
  EXPECT_EQ(read(folder_ / kScoreFile), every_byte());
  EXPECT_EQ(read(old_ / "notes.txt"), "mine");
}

TEST_F(OldScoreFile, WithoutAnOldTableNothingHappens) {
  // Old sprites alone are no reason to clear the folder: they go only along with a table that
  // moves.
  write(old_ / "pics2.pcx", "old sprites");
  move_old_score_file(folder_);
  EXPECT_FALSE(fs::exists(folder_ / kScoreFile));
  EXPECT_TRUE(fs::exists(old_ / "pics2.pcx"));
  fs::remove_all(old_);
  move_old_score_file(folder_);
  EXPECT_FALSE(fs::exists(folder_ / kScoreFile));
}

}  // namespace
}  // namespace quellix::sdl
