// Runs of the built quellix-headless with the game and its data files, each in a directory of
// its own, the way the end-to-end tests and the screenshots use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run_headless.h"

namespace quellix::testing {
namespace {

const std::filesystem::path kProgram = QUELLIX_HEADLESS;
const std::filesystem::path kDataDir = QUELLIX_DATA_DIR;

// Width and height from a PNG's header, 0 x 0 when it is not one.
std::pair<int, int> png_size(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// The title screen, a click that leaves it and a wall started in the playfield, with pictures
// along the way. Everything of a run shows in these: the pictures, the clock and the balls,
// which start at random places seeded from the clock.
constexpr const char* kPlayScript = R"(# through the title screen into play
wait 500
shot title.png
mouse 160 100
click left
wait 1000
shot play.png 2
click right
mouse 100 60
click left
wait 700
shot wall.png
)";

TEST(HeadlessProgram, TwoRunsOfOneScriptGiveTheSamePictures) {
  std::vector<std::string> pictures[2];
  for (auto& run_pictures : pictures) {
    const TempDir dir;
    copy_game_data(kDataDir, dir.path());
    write_file(dir / "play.txt", kPlayScript);
    const ProgramRun run = run_program(kProgram, {"--time", "09:15:30.25", "play.txt"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"title.png", "play.png", "wall.png", "SCORE.DAT"}) {
      run_pictures.push_back(read_file(dir / name));
    }
  }
  EXPECT_EQ(png_size(pictures[0][0]), std::make_pair(320, 200));
  EXPECT_EQ(png_size(pictures[0][1]), std::make_pair(640, 400));
  EXPECT_EQ(png_size(pictures[0][2]), std::make_pair(320, 200));
  // The run got somewhere: the title and the play pictures differ.
  EXPECT_NE(pictures[0][0], pictures[0][2]);
  for (std::size_t i = 0; i < pictures[0].size(); ++i) {
    EXPECT_FALSE(pictures[0][i].empty()) << i;
    EXPECT_TRUE(pictures[0][i] == pictures[1][i]) << "file " << i << " differs between runs";
  }
}

TEST(HeadlessProgram, AMalformedLineIsRefusedBeforeAnythingRuns) {
  const TempDir dir;
  copy_game_data(kDataDir, dir.path());
  write_file(dir / "bad.txt", "shot early.png\nwait 100\ntap escape\nwait 100\n");
  const ProgramRun run = run_program(kProgram, {"bad.txt"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("escape"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
  EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(HeadlessProgram, AMissingScriptIsOneClearLine) {
  const TempDir dir;
  const ProgramRun run = run_program(kProgram, {"nowhere.txt"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("nowhere.txt"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(HeadlessProgram, ABadStartTimeIsAUsageError) {
  const TempDir dir;
  write_file(dir / "empty.txt", "");
  const ProgramRun run = run_program(kProgram, {"--time", "25:00:00", "empty.txt"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--time"), std::string::npos) << run.err;
}

TEST(HeadlessProgram, TheGamesOwnFailureStatusComesThrough) {
  // No data files: the game cannot load its pictures and ends with status 1.
  const TempDir dir;
  write_file(dir / "wait.txt", "wait 1000\n");
  const ProgramRun run = run_program(kProgram, {"wait.txt"}, dir.path());
  EXPECT_EQ(run.status, 1) << run.err;
}

TEST(HeadlessProgram, QuittingFromTheMenuEndsTheRunBeforeTheScript) {
  const TempDir dir;
  copy_game_data(kDataDir, dir.path());
  // The limit lies before the script's end: only the game's own end can make this status 0.
  write_file(dir / "quit.txt",
             "wait 300\nclick left\nwait 500\ntap esc\nwait 300\nmouse 50 100\nwait 100\n"
             "click left\nwait 60000\n");
  const ProgramRun run = run_program(kProgram, {"--limit", "30", "quit.txt"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(HeadlessProgram, AFolderAsTheScriptIsOneClearLine) {
  const TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  const ProgramRun run = run_program(kProgram, {"folder"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("folder"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(HeadlessProgram, ARunRemovesTheTemporaryOfASaveCutOff) {
  const TempDir dir;
  copy_game_data(kDataDir, dir.path());
  write_file(dir / "SCORE.DAT.Ab3xYz", "half a table");
  write_file(dir / "SCORE.DAT.keep", "the player's own");
  write_file(dir / "wait.txt", "wait 100\n");
  const ProgramRun run = run_program(kProgram, {"wait.txt"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "SCORE.DAT.Ab3xYz"));
  EXPECT_TRUE(std::filesystem::exists(dir / "SCORE.DAT.keep"));
}

struct FolderCase {
  const char* file;
  const char* message;
  bool on_stderr;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.file; }

class DataFileAsFolder : public ::testing::TestWithParam<FolderCase> {};

// A folder where a data file should be is a file the game cannot open: its own message, its
// own failure status, however the folder got there.
TEST_P(DataFileAsFolder, EndsTheGameWithItsOwnMessage) {
  const TempDir dir;
  copy_game_data(kDataDir, dir.path());
  std::filesystem::remove(dir / GetParam().file);
  std::filesystem::create_directories(dir / GetParam().file / "inside");
  write_file(dir / "wait.txt", "wait 500\nclick left\nwait 1500\n");
  // Recorded or not: the recording's header reads the same files first.
  for (const bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "recorded" : "not recorded");
    const ProgramRun run =
        run_program(kProgram,
                    recorded ? std::vector<std::string>{"--record", "run.qrec", "wait.txt"}
                             : std::vector<std::string>{"wait.txt"},
                    dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string& said = GetParam().on_stderr ? run.err : run.out;
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFileAsFolder,
    ::testing::Values(FolderCase{"pics2.pcx", "Couldn't open palette-file 'pics2.pcx'.\n", true},
                      FolderCase{"bg2.pcx", "Couldn't open picture-file 'bg2.pcx'.\n", true},
                      FolderCase{"SCORE.DAT", "ERROR: File SCORE.DAT is missing!\n", false}),
    [](const auto& c) {
      std::string name = c.param.file;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

}  // namespace
}  // namespace quellix::testing
