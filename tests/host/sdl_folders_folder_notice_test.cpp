// The desktop's line naming the game's folder after the game failed over one of its files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "folder_notice.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

TEST(FolderNotice, AFileFailureNamesTheWholeFolderOnOneLine) {
  const fs::path folder =
      fs::temp_directory_path() / ("quellix-notice-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path old = fs::current_path();
  fs::current_path(folder);
  const std::string line = game_folder_line(1);
  const std::string quiet = game_folder_line(0) + game_folder_line(2);
  fs::current_path(old);
  fs::remove_all(folder);

  EXPECT_NE(line.find(" " + fs::canonical(fs::temp_directory_path()).string() + "/quellix-notice-"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("SCORE.DAT"), std::string::npos) << line;
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  // A normal end, a closed window, or any other status says nothing more.
  EXPECT_EQ(quiet, "");
}

}  // namespace
}  // namespace quellix::sdl
