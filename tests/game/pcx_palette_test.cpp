// The palette: single entries set through the DAC ports, and the whole palette loaded from the
// end of a picture file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "dos.h"
#include "game_state.h"
#include "machine.h"
#include "pcx.h"
#include "pcx_files.h"

namespace quellix {
namespace {

using testing::pcx_header;
using testing::write_file;

// Checks the two ways the colours change: setpalette sends one entry to the DAC, while usepalette
// fills both the paletti table and the DAC from a file. Several checks compare all 768 bytes
// instead of just the entry that was set, so a write to a wrong place shows up too. The file tests
// first write a picture into a temporary current folder, then load it by its bare name. dac_now
// returns a copy, which later DAC writes cannot change.
std::array<std::uint8_t, 768> dac_now() {
  std::array<std::uint8_t, 768> copy;
  std::copy_n(pc::dac(), 768, copy.begin());
  return copy;
}

struct Entry {
  std::uint8_t vari, red, green, blue;
  std::array<std::uint8_t, 3> shown;
};

void PrintTo(const Entry& c, std::ostream* os) { *os << "entry " << static_cast<int>(c.vari); }

class SetPalette : public ::testing::TestWithParam<Entry> {
 protected:
  testing::GameTest game_;
};

TEST_P(SetPalette, SetsOnlyItsEntryToTheLowSixBits) {
  const Entry& e = GetParam();
  auto expected = dac_now();
  // An entry is three bytes, so entry 17 starts at byte 51 and entry 255 ends at byte 767, the
  // last one.
  std::copy(e.shown.begin(), e.shown.end(), expected.begin() + e.vari * 3);
  setpalette(e.vari, e.red, e.green, e.blue);
  EXPECT_EQ(dac_now(), expected);
}

// Components are masked, not scaled: 64 & 63 is 0 and 127 & 63 is 63.
INSTANTIATE_TEST_SUITE_P(Entries, SetPalette,
                         ::testing::Values(Entry{0, 255, 255, 255, {63, 63, 63}},
                                           Entry{17, 64, 1, 127, {0, 1, 63}},
                                           Entry{220, 5, 5, 5, {5, 5, 5}},
                                           Entry{255, 32, 0, 63, {32, 0, 63}}),
                         [](const auto& c) { return "Entry" + std::to_string(c.param.vari); });

TEST(SetPaletteScreen, FullComponentsMakeColourZeroWhite) {
  testing::GameTest game;
  setpalette(0, 255, 255, 255);
  pc::Frame frame;
  pc::render(frame);
  ASSERT_EQ(frame.rgb.size(), 64000u);
  EXPECT_EQ(frame.rgb[0], 0xFFFFFFu);
  EXPECT_EQ(std::count(frame.rgb.begin(), frame.rgb.end(), 0xFFFFFFu), 64000);
}

class UsePalette : public ::testing::Test {
 protected:
  // A small picture whose header and pixels differ from every palette byte, then the marker
  // and the palette.
  static void write_picture(const char* name, const std::string& palette) {
    write_file(name, pcx_header(0, 3, 1) + std::string(8, '\x33') + '\x0c' + palette);
  }

  // Members are destroyed in reverse order, so folder_ restores the old current folder before the
  // game state goes away.
  testing::GameTest game_;
  testing::TempFolder folder_;
};

std::string counting_palette() {
  std::string palette;
  for (int k = 0; k < 768; ++k) palette += static_cast<char>(k % 256);
  return palette;
}

TEST_F(UsePalette, LoadsTheLast768BytesDividedByFourIntoTheTableAndTheDac) {
  write_picture("pics2.pcx", counting_palette());
  // Leaves the DAC's write index somewhere in the middle.
  setpalette(100, 1, 2, 3);
  // The load has to start at entry 0 by itself. Carrying on from the index setpalette left behind
  // would shift the DAC against the table and fail the last comparison.
  usepalette("pics2.pcx");
  for (int k = 0; k < 768; ++k) ASSERT_EQ(paletti[k], (k % 256) / 4) << "byte " << k;
  EXPECT_EQ(paletti[3], 0);
  EXPECT_EQ(paletti[252], 63);
  EXPECT_TRUE(std::equal(paletti, paletti + 768, pc::dac()));
}

TEST_F(UsePalette, AllFullBytesGive63Everywhere) {
  write_picture("pics2.pcx", std::string(768, '\xff'));
  usepalette("pics2.pcx");
  EXPECT_EQ(std::count(paletti, paletti + 768, 63), 768);
  EXPECT_EQ(std::count(pc::dac(), pc::dac() + 768, 63), 768);
}

TEST_F(UsePalette, SetPaletteChangesTheDacButNotTheTable) {
  write_picture("pics2.pcx", counting_palette());
  usepalette("pics2.pcx");
  unsigned char before[768];
  std::memcpy(before, paletti, sizeof before);
  setpalette(0, 255, 255, 255);
  setpalette(221, 8, 8, 8);
  EXPECT_EQ(std::memcmp(before, paletti, sizeof before), 0);
  EXPECT_EQ(pc::dac()[0], 63);
  EXPECT_EQ(pc::dac()[221 * 3], 8);
}

TEST_F(UsePalette, FileShorterThanAPaletteIsReadFromItsStartAndTheRestIsZero) {
  // 0x28 is 40, and 40 / 4 gives the 10 expected in the first 300 places.
  write_file("short.pcx", std::string(300, '\x28'));
  // With 50 everywhere beforehand, bytes the load left untouched could not pass for the expected
  // zeros.
  std::memset(paletti, 50, sizeof paletti);
  usepalette("short.pcx");
  std::vector<unsigned char> expected(768, 0);
  std::fill_n(expected.begin(), 300, 10);
  EXPECT_EQ(std::vector<unsigned char>(paletti, paletti + 768), expected);
  EXPECT_TRUE(std::equal(paletti, paletti + 768, pc::dac()));
}

TEST_F(UsePalette, MissingFileEndsTheProgramInTextModeWithItsName) {
  int status = -1;
  ::testing::internal::CaptureStderr();
  // The end of the program arrives as an exception, so the test outlives it; status stays -1 if
  // nothing is thrown.
  try {
    usepalette("pics2.pcx");
  } catch (const pc::ProgramEnd& end) {
    status = end.status;
  }
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "Couldn't open palette-file 'pics2.pcx'.\n");
  EXPECT_EQ(pc::video_mode(), pc::kModeText);
}

}  // namespace
}  // namespace quellix
