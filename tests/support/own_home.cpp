// Every test program runs with a home of its own: HOME and the XDG base folders point into a
// fresh temporary folder, made before any test starts and removed when the program ends. So no
// test, and no program a test starts, reads or writes the developer's own settings, game folder
// or recordings. Linked into every test program (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kBaseFolders[][2] = {
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_STATE_HOME", ".local/state"},
};

class OwnHome {
 public:
  OwnHome() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : temp) / "quellix-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::cerr << "no home of its own for the test: " << std::strerror(errno) << '\n';
      std::_Exit(1);
    }
    home_ = pattern;
    ::setenv("HOME", home_.c_str(), 1);
    for (const auto& [variable, folder] : kBaseFolders) {
      fs::create_directories(home_ / folder, ec);
      ::setenv(variable, (home_ / folder).c_str(), 1);
    }
  }
  ~OwnHome() {
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

  const fs::path& path() const { return home_; }

 private:
  fs::path home_;
};

const OwnHome own_home;

bool inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative =
      fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

// Tests may point a base folder at a temporary folder of their own; never at the user's.
TEST(OwnHome, TheProgramsHomeAndBaseFoldersAreNotTheUsers) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(fs::path(home), own_home.path());
  EXPECT_TRUE(fs::is_directory(home));
  const passwd* user = ::getpwuid(::getuid());
  const bool real_home = user && user->pw_dir && fs::path(user->pw_dir) != "/";
  if (real_home) {
    EXPECT_FALSE(inside(home, user->pw_dir)) << home << " is in " << user->pw_dir;
  }
  for (const auto& [variable, folder] : kBaseFolders) {
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr) << variable;
    if (real_home) {
      EXPECT_FALSE(inside(value, user->pw_dir)) << variable << "=" << value;
    }
  }
}

}  // namespace
