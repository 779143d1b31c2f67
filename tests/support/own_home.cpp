// Every test program runs with a home of its own: HOME and the XDG base folders point into a
// fresh temporary folder, made before any test starts and removed when the program ends. So no
// test, and no program a test starts, reads or writes the developer's own settings, game folder
// or recordings. Linked into every test program (tests/CMakeLists.txt); own_home_test.cpp
// checks it in a program of its own.
#include "own_home.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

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
    for (const auto& [variable, folder] : quellix::testing::kOwnBaseFolders) {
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

}  // namespace

const std::filesystem::path& quellix::testing::own_home_path() { return own_home.path(); }
