// Running a built program the way a user would: in a directory of its own, with arguments,
// its exit status and both output streams kept for the test to look at.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quellix::testing {

// A fresh, empty directory under the system's temporary folder; removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct ProgramRun {
  int status = -1;  // the exit status; 128 + the signal number when a signal ended it
  std::string out;
  std::string err;
};

// Runs program (a path to an executable) with args in the working directory dir, with standard
// input empty, and waits for it to end. Throws std::runtime_error when it cannot be started.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir);

// The game's three data files.
inline constexpr const char* kGameDataFiles[] = {"pics2.pcx", "bg2.pcx", "SCORE.DAT"};
// Copies them from data_dir into dir. Throws when one is missing.
void copy_game_data(const std::filesystem::path& data_dir, const std::filesystem::path& dir);

// The whole file as bytes ("" when it cannot be read).
std::string read_file(const std::filesystem::path& file);
// Writes text to file, replacing it.
void write_file(const std::filesystem::path& file, const std::string& text);

}  // namespace quellix::testing
