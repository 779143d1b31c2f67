/*
 * Sets up a temporary folder with the game's data, runs the headless program there, and reads its
 * pictures and colours back.
 */
#include "e2e_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellix::testing {

namespace {

const std::filesystem::path kProgram = QUELLIX_HEADLESS;
const std::filesystem::path kDataDir = QUELLIX_DATA_DIR;

}  // namespace

// The comma expression copies the data files before reader_ gets its path, so dir_ must stay
// declared first and reader_ ahead of the members that read those files.
E2eRun::E2eRun()
    : reader_((copy_game_data(kDataDir, dir_.path()), dir_.path() / "pics2.pcx")),
      sheet_(read_file(dir_ / "pics2.pcx")),
      background_pcx_(read_file(dir_ / "bg2.pcx")),
      background_(decode_pcx(background_pcx_)) {}

ProgramRun E2eRun::run(const std::string& script, const std::string& start_time) {
  write_file(dir_ / "script.txt", script);
  return run_program(kProgram, {"--time", start_time, "script.txt"}, dir_.path());
}

ProgramRun E2eRun::run_with(const std::vector<std::string>& args) const {
  return run_program(kProgram, args, dir_.path());
}

Picture E2eRun::picture(const std::string& name) const {
  auto picture = read_png(dir_ / name);
  if (!picture) throw std::runtime_error("the run wrote no picture " + name);
  return *picture;
}

std::uint32_t E2eRun::colour(int index) const { return pcx_colour(sheet_, index); }

// Rows are 320 bytes: (300, 150) is index 48300, whose value is then looked up in the sheet's
// palette.
std::uint32_t E2eRun::background(int x, int y) const {
  return colour(background_[static_cast<std::size_t>(y * 320 + x)]);
}

}  // namespace quellix::testing
