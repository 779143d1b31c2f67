/*
 * Checks, with made-up paths, the order in which the data folders are tried and how the player's
 * folder is chosen from two passed-in values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "install_paths.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

TEST(InstallPaths, TheDataIsLookedForFromTheProgramsOwnPlace) {
  const std::vector<fs::path> expected = {"/opt/games/share/quellix", "/opt/games/bin/data"};
  // Paths compare by their spelling and vectors by order, so share must come before data, and a
  // result still holding "bin/.." would fail.
  EXPECT_EQ(data_folder_candidates("/opt/games/bin/"), expected);
  EXPECT_EQ(data_folder_candidates("/opt/games/bin"), expected);
}

TEST(InstallPaths, ThePlayersFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> folder;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", fs::path("/data/me/quellix")},
      {nullptr, "/home/me", fs::path("/home/me/.local/share/quellix")},
      // Empty or relative means unset.
      {"", "/home/me", fs::path("/home/me/.local/share/quellix")},
      {"data/me", "/home/me", fs::path("/home/me/.local/share/quellix")},
      {"/data/me", nullptr, fs::path("/data/me/quellix")},
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
  };
  // The message swaps null for text because a null char pointer must not be streamed.
  for (const Case& c : cases) {
    EXPECT_EQ(player_folder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(null)") << ", " << (c.home ? c.home : "(null)");
  }
}

}  // namespace
}  // namespace quellix::sdl
