// Small PCX files written by the tests themselves, in a folder of the test's own that is the
// current folder while the test runs, as the game reads its pictures from the current folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace quellix::testing {

class TempFolder {
 public:
  TempFolder() {
    dir_ = std::filesystem::temp_directory_path() /
           ("quellix-graphics-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

inline void put16(std::string& bytes, int at, int value) {
  bytes[static_cast<std::size_t>(at)] = static_cast<char>(value & 0xFF);
  bytes[static_cast<std::size_t>(at + 1)] = static_cast<char>((value >> 8) & 0xFF);
}

// A 128-byte header of a one-plane, 8-bit picture from (xmin, 0) to (xmax, ymax).
inline std::string pcx_header(int xmin, int xmax, int ymax) {
  std::string header(128, '\0');
  header[0] = 10;  // manufacturer
  header[1] = 5;   // version
  header[2] = 1;   // run-length coded
  header[3] = 8;   // bits per pixel
  put16(header, 4, xmin);
  put16(header, 8, xmax);
  put16(header, 10, ymax);
  header[65] = 1;  // planes
  put16(header, 66, xmax - xmin + 1);
  return header;
}

inline void write_file(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

}  // namespace quellix::testing
