// The files as the game and other programs meet them: written by the built tool, read by the
// game's loader and palette reader, and by a standard PCX reader.
#include "game_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background.h"
#include "palette.h"
#include "pcx.h"
#include "pcx_reading.h"
#include "run_headless.h"
#include "score_file.h"
#include "sprite_sheet.h"

namespace {

using namespace quellix::assets;
using namespace quellix::testing;

// The Program tests start this executable as a separate process; the others call the library
// directly.
const std::filesystem::path kProgram = MKASSETS_PROGRAM;

// Returns a copy of one generated file's bytes, made in memory. An unknown name is recorded as a
// failure and gives an empty vector, so the calling test carries on to its own checks.
std::vector<std::uint8_t> bytes_of(const char* name) {
  for (const GameFile& f : make_game_files())
    if (f.name == name) return f.bytes;
  ADD_FAILURE() << "no file " << name;
  return {};
}

// Each test gets a directory of its own with the files written afresh, so nothing one test does to
// them reaches another.
class WrittenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, so no test reads files that were
    // not written.
    ASSERT_TRUE(write_game_files(dir_.path(), &error)) << error;
  }
  TempDir dir_;
};

TEST_F(WrittenFiles, GamesLoaderDecodesThePicturesExactly) {
  // A local of the test body, so the working directory is put back before the fixture's dir_ goes
  // and removes the folder.
  InDirectory in(dir_.path());
  struct Case {
    const char* name;
    Picture expected;
  };
  const Case cases[] = {{kSheetFile, build_sheet()}, {kBackgroundFile, build_background()}};
  for (const Case& c : cases) {
    // Buffer 0 serves both pictures because load_with_game frees it each time. A failed load
    // returns zero sizes, so the checks below fail as well.
    const Loaded loaded = load_with_game(c.name, 0);
    EXPECT_EQ(loaded.width, kWidth) << c.name;
    EXPECT_EQ(loaded.height, kHeight) << c.name;
    EXPECT_TRUE(loaded.pixels == c.expected.px) << c.name << " decodes to another picture";
  }
}

TEST_F(WrittenFiles, GamesPaletteReaderFindsThePaletteInBoth) {
  InDirectory in(dir_.path());
  const Palette pal = make_palette();
  for (const char* name : {kSheetFile, kBackgroundFile}) {
    quellix::usepalette(name);
    // i counts components, three to a colour. The game keeps six bits of each, so a palette value
    // of 255 must arrive as 63.
    for (std::size_t i = 0; i < pal.size(); ++i)
      ASSERT_EQ(quellix::paletti[i], pal[i] / 4) << name << " component " << i;
  }
}

TEST(GameFiles, ReadByAStandardReaderAsOrdinaryPictures) {
  const Palette pal = make_palette();
  struct Case {
    const char* name;
    Picture expected;
  };
  const Case cases[] = {{kSheetFile, build_sheet()}, {kBackgroundFile, build_background()}};
  for (const Case& c : cases) {
    const StandardPcx pcx = read_standard_pcx(bytes_of(c.name));
    // Stops here on a malformed file, because the pixels and palette may then be incomplete.
    ASSERT_EQ(pcx.problem, "") << c.name;
    EXPECT_EQ(pcx.manufacturer, 10);
    EXPECT_EQ(pcx.version, 5);
    EXPECT_EQ(pcx.encoding, 1);
    EXPECT_EQ(pcx.bits, 8);
    EXPECT_EQ(pcx.planes, 1);
    // The corners are inclusive: a picture 320 wide runs from 0 to 319.
    EXPECT_EQ(pcx.xmax - pcx.xmin + 1, kWidth);
    EXPECT_EQ(pcx.ymax - pcx.ymin + 1, kHeight);
    EXPECT_EQ(pcx.bytes_per_line, kWidth);
    EXPECT_TRUE(pcx.pixels == c.expected.px) << c.name;
    // Compared at the full eight bits, not divided by 4 as for the game's palette reader.
    EXPECT_TRUE(pcx.palette == std::vector<std::uint8_t>(pal.begin(), pal.end())) << c.name;
  }
}

TEST(GameFiles, ScoreFileIsTheDefaultTable) {
  const std::string scores = default_score_file();
  EXPECT_EQ(bytes_of(kScoreFile), std::vector<std::uint8_t>(scores.begin(), scores.end()));
}

struct Rgb {
  int r, g, b;
};
// Colour i starts at component i * 3, so entry 13 is components 39 to 41.
Rgb entry(const Palette& pal, int i) {
  const std::size_t k = static_cast<std::size_t>(i * 3);
  return {pal[k], pal[k + 1], pal[k + 2]};
}

// Walls are drawn on the black free area: both must stand out from it and from each other,
// the growing one warm, the finished one cool.
TEST(Palette, WallColoursAreClearlyApartAndVisibleOnBlack) {
  const Palette pal = make_palette();
  const Rgb black = entry(pal, colour::kFree), wall = entry(pal, colour::kWall);
  const Rgb growing = entry(pal, colour::kGrowing);
  EXPECT_EQ(black.r + black.g + black.b, 0);
  EXPECT_GE(wall.r + wall.g + wall.b, 300);
  EXPECT_GE(growing.r + growing.g + growing.b, 300);
  // The distance is the sum of the three component differences: (0, 0, 200) and (200, 0, 0) are
  // 400 apart.
  EXPECT_GE(
      std::abs(wall.r - growing.r) + std::abs(wall.g - growing.g) + std::abs(wall.b - growing.b),
      200);
  EXPECT_GT(growing.r, growing.b);
  EXPECT_GT(wall.b, wall.r);
}

TEST(Program, TwoRunsWriteTheSameBytesAsTheLibrary) {
  // The runs write to separate folders, so the second cannot pass on files left by the first.
  TempDir first, second, work;
  for (const TempDir* out : {&first, &second}) {
    const ProgramRun run = run_program(kProgram, {out->path().string()}, work.path());
    ASSERT_EQ(run.status, 0) << run.err;
  }
  for (const GameFile& f : make_game_files()) {
    const std::vector<std::uint8_t> a = read_bytes(first / f.name);
    // read_bytes gives an empty vector for a file it cannot open, so two missing files would
    // otherwise compare equal.
    EXPECT_FALSE(a.empty()) << f.name;
    EXPECT_TRUE(a == read_bytes(second / f.name)) << f.name << " differs between runs";
    EXPECT_TRUE(a == f.bytes) << f.name << " differs from the library's";
  }
}

TEST(Program, DrawsThreeTimesEnlargedPngPictures) {
  TempDir out, pictures;
  const ProgramRun run =
      run_program(kProgram, {"--png", pictures.path().string(), out.path().string()}, out.path());
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"pics2.png", "bg2.png"}) {
    const std::vector<std::uint8_t> png = read_bytes(pictures / name);
    // The signature takes 8 bytes and the first chunk's length and type 8 more, which puts the
    // width at 16 and the height at 20, ending at 24.
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << name;
    // PNG numbers have the high byte first: 0, 0, 3, 192 is 3 * 256 + 192 = 960.
    auto be32 = [&](std::size_t at) {
      return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    EXPECT_EQ(be32(16), 3 * kWidth) << name;
    EXPECT_EQ(be32(20), 3 * kHeight) << name;
  }
}

TEST(Program, RefusesToRunWithoutAnOutputFolder) {
  TempDir work;
  const ProgramRun run = run_program(kProgram, {}, work.path());
  EXPECT_NE(run.status, 0);
  // A refused run must also leave nothing behind in the directory it was started from.
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

}  // namespace
