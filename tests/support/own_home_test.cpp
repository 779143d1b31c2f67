// The guard of own_home.cpp, checked once: it is linked into every test program, its test into
// this one only.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "own_home.h"

namespace {

namespace fs = std::filesystem;

bool inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative =
      fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

// Tests may point a base folder at a temporary folder of their own; never at the user's.
TEST(OwnHome, TheProgramsHomeAndBaseFoldersAreNotTheUsers) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(fs::path(home), quellix::testing::own_home_path());
  EXPECT_TRUE(fs::is_directory(home));
  const passwd* user = ::getpwuid(::getuid());
  const bool real_home = user && user->pw_dir && fs::path(user->pw_dir) != "/";
  if (real_home) {
    EXPECT_FALSE(inside(home, user->pw_dir)) << home << " is in " << user->pw_dir;
  }
  for (const auto& [variable, folder] : quellix::testing::kOwnBaseFolders) {
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr) << variable;
    if (real_home) {
      EXPECT_FALSE(inside(value, user->pw_dir)) << variable << "=" << value;
    }
  }
}

}  // namespace
