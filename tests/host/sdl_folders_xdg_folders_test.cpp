#include "xdg_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Puts HOME back as it was when the test ends.
class HomeVariable {
 public:
  HomeVariable() {
    if (const char* home = std::getenv("HOME")) kept_ = home;
  }
  ~HomeVariable() {
    if (kept_)
      setenv("HOME", kept_->c_str(), 1);
    else
      unsetenv("HOME");
  }
  HomeVariable(const HomeVariable&) = delete;
  HomeVariable& operator=(const HomeVariable&) = delete;

 private:
  std::optional<std::string> kept_;
};

// Without HOME (a service, a stripped environment) the game folder and the window's settings
// still find the same home: the user's own, from the password database.
TEST(HomeFolder, IsHomeWhenSetElseTheUsersOwn) {
  const HomeVariable keep;
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string own = user->pw_dir;

  setenv("HOME", "/somewhere/else", 1);
  ASSERT_NE(quellix::sdl::home_folder(), nullptr);
  EXPECT_STREQ(quellix::sdl::home_folder(), "/somewhere/else");

  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "HOME empty" : "HOME unset");
    if (empty)
      setenv("HOME", "", 1);
    else
      unsetenv("HOME");
    ASSERT_NE(quellix::sdl::home_folder(), nullptr);
    EXPECT_EQ(std::string(quellix::sdl::home_folder()), own);
  }
}

}  // namespace
