// One scripted run of the whole game through the headless host, in a folder of its own with
// the game's data files, and what it left behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run_headless.h"
#include "screen_picture.h"

namespace quellix::testing {

class E2eRun {
 public:
  E2eRun();
  // Replaces the folder's SCORE.DAT before the run.
  void score_file(const std::string& bytes) { write_file(dir_ / "SCORE.DAT", bytes); }
  // Runs the script from the given time of day.
  ProgramRun run(const std::string& script, const std::string& start_time);
  // Runs the program in the folder with these arguments.
  ProgramRun run_with(const std::vector<std::string>& args) const;

  // A picture the run wrote (fails the test when it is missing).
  Picture picture(const std::string& name) const;
  std::string file(const std::string& name) const { return read_file(dir_ / name); }
  const ScreenReader& reader() const { return reader_; }
  // The colour a palette index of the game's own palette shows as.
  std::uint32_t colour(int index) const;
  // A pixel of the background picture, as the screen shows it.
  std::uint32_t background(int x, int y) const;
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
  ScreenReader reader_;
  std::string sheet_;
  std::string background_pcx_;
  std::vector<unsigned char> background_;
};

}  // namespace quellix::testing
