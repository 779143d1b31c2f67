/*
 * Runs the search for a data folder and the stocking of a game folder on real files in a temporary
 * tree. The fixture fills a complete data folder before each test and removes the whole tree
 * afterwards, while the game folder stays a mere path until a test or the stocking creates it.
 * Pictures must follow the data folder, but a score file already present must survive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "game_folder.h"

namespace quellix::common {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it.
  std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests running in parallel out of each other's tree.
    root_ = fs::temp_directory_path() /
            ("quellix_sdl_folder_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    data_ = root_ / "data";
    game_ = root_ / "home" / "quellix";
    fs::remove_all(root_);
    fs::create_directories(data_);
    write(data_ / "pics2.pcx", "sprites v2");
    write(data_ / "bg2.pcx", "background v2");
    write(data_ / "SCORE.DAT", "default scores");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  fs::path data_;
  fs::path game_;
};

TEST_F(GameFolder, FindsTheFirstCandidateThatHoldsEveryFile) {
  const fs::path partial = root_ / "partial";
  fs::create_directories(partial);
  write(partial / "pics2.pcx", "x");
  write(partial / "bg2.pcx", "x");  // no SCORE.DAT
  EXPECT_EQ(find_data_folder({root_ / "missing", partial, data_}), data_);
  EXPECT_FALSE(find_data_folder({root_ / "missing", partial}).has_value());
  EXPECT_FALSE(find_data_folder({}).has_value());
}

TEST_F(GameFolder, AFirstStartGetsEveryFile) {
  stock_game_folder(data_, game_);
  EXPECT_EQ(read(game_ / "pics2.pcx"), "sprites v2");
  EXPECT_EQ(read(game_ / "bg2.pcx"), "background v2");
  EXPECT_EQ(read(game_ / "SCORE.DAT"), "default scores");
}

// Both sprite texts are 10 bytes long, so comparing sizes alone would keep the old picture.
TEST_F(GameFolder, NewPicturesReplaceOldOnesButThePlayersScoresStay) {
  fs::create_directories(game_);
  write(game_ / "pics2.pcx", "sprites v1");  // same size, other bytes
  write(game_ / "bg2.pcx", "bg v1");
  write(game_ / "SCORE.DAT", "the player's scores");
  stock_game_folder(data_, game_);
  EXPECT_EQ(read(game_ / "pics2.pcx"), "sprites v2");
  EXPECT_EQ(read(game_ / "bg2.pcx"), "background v2");
  EXPECT_EQ(read(game_ / "SCORE.DAT"), "the player's scores");
}

TEST_F(GameFolder, PicturesThatAreUpToDateAreLeftAlone) {
  stock_game_folder(data_, game_);
  // Dated a day back, so that a needless second copy would show as a newer time.
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(game_ / "pics2.pcx", old_time);
  stock_game_folder(data_, game_);
  EXPECT_EQ(fs::last_write_time(game_ / "pics2.pcx"), old_time);
}

}  // namespace
}  // namespace quellix::common
