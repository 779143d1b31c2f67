// The PCX writer: files that standard tools and the game's loader both read back unchanged.
#include "pcx_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "palette.h"
#include "pcx_reading.h"
#include "run_headless.h"

namespace {

using quellix::assets::encode_pcx;
using quellix::assets::kHeight;
using quellix::assets::kWidth;
using quellix::assets::Palette;
using quellix::assets::Picture;
using namespace quellix::testing;

struct PictureCase {
  const char* name;
  std::function<int(int x, int y)> pixel;
};

// Pictures that reach every corner of the run-length code: values from 0xC0 up alone and in
// runs, runs of 63 and longer, runs that would run on into the next row.
const PictureCase kPictures[] = {
    {"every value alone", [](int x, int y) { return (x + y * 7) & 0xFF; }},
    {"whole rows of one high value", [](int, int y) { return 192 + y % 64; }},
    {"runs of 63 and 64",
     [](int x, int y) {
       // A count byte holds at most 63, so the 64 pixels of 200 at x = 63 to 126 need a second
       // code for the last one, and as 200 is above 0xBF that lone pixel still takes two bytes.
       // The 190 pixels left split into three runs of 63 and one over, which in rows 192 to 199 is
       // again such a value.
       return x < 63 ? 5 : x < 127 ? 200 : x < 130 ? 255 : y;
     }},
    {"runs across row ends",
     [](int x, int y) { return x > 300 || (y % 2 == 1 && x < 20) ? 193 : 0; }},
    {"pairs", [](int x, int) { return x / 2 % 2 ? 192 : 191; }},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PcxPictures : public ::testing::TestWithParam<PictureCase> {
 protected:
  static Picture make(const PictureCase& c) {
    Picture pic;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pic.at(x, y) = static_cast<std::uint8_t>(c.pixel(x, y));
    return pic;
  }
  static Palette ramp_palette() {
    Palette pal{};
    // The cast wraps at 256: entry 37 is 259 - 256 = 3. Neighbouring entries differ, so a palette
    // read one byte out of place does not compare equal.
    for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = static_cast<std::uint8_t>(i * 7);
    return pal;
  }
};

TEST_P(PcxPictures, ReadRowByRowAsAStandardReaderDoes) {
  const Picture pic = make(GetParam());
  const StandardPcx pcx = read_standard_pcx(encode_pcx(pic, ramp_palette()));
  ASSERT_EQ(pcx.problem, "");
  EXPECT_EQ(pcx.pixels, pic.px);
  const Palette pal = ramp_palette();
  EXPECT_EQ(pcx.palette, std::vector<std::uint8_t>(pal.begin(), pal.end()));
}

TEST_P(PcxPictures, LoadWithTheGamesLoader) {
  const Picture pic = make(GetParam());
  TempDir dir;
  write_bytes(dir / "pic.pcx", encode_pcx(pic, ramp_palette()));
  // The loader gets a bare file name, hence the change of directory. Being declared after dir,
  // this object is destroyed before it.
  InDirectory in(dir.path());
  const Loaded loaded = load_with_game("pic.pcx", 0);
  EXPECT_EQ(loaded.width, kWidth);
  EXPECT_EQ(loaded.height, kHeight);
  EXPECT_EQ(loaded.pixels, pic.px);
}

INSTANTIATE_TEST_SUITE_P(Cases, PcxPictures, ::testing::ValuesIn(kPictures), [](const auto& c) {
  std::string name = c.param.name;
  // gtest allows no spaces in test names, so "runs of 63 and 64" becomes "runs_of_63_and_64".
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

TEST(PcxWriter, WritesTheHeaderOfAnOrdinary256ColourPicture) {
  const StandardPcx pcx = read_standard_pcx(encode_pcx(Picture{}, Palette{}));
  ASSERT_EQ(pcx.problem, "");
  EXPECT_EQ(pcx.manufacturer, 10);
  EXPECT_EQ(pcx.version, 5);
  EXPECT_EQ(pcx.encoding, 1);
  EXPECT_EQ(pcx.bits, 8);
  EXPECT_EQ(pcx.planes, 1);
  EXPECT_EQ(pcx.xmin, 0);
  EXPECT_EQ(pcx.ymin, 0);
  // The limits are inclusive: 320 columns end at 319.
  EXPECT_EQ(pcx.xmax, 319);
  EXPECT_EQ(pcx.ymax, 199);
  EXPECT_EQ(pcx.bytes_per_line, 320);
}

TEST(PcxWriter, PacksARowOfOneColourIntoRuns) {
  // 320 pixels are five runs of 63 and one of 5: two bytes each.
  const std::vector<std::uint8_t> file = encode_pcx(Picture{}, Palette{});
  // The sum is 3297. Runs carried across row ends would need just 1016 codes, 2032 bytes for the
  // pixels instead of 2400, so the size also shows that rows are packed separately.
  EXPECT_EQ(file.size(), 128u + 200u * 12u + 769u);
}

}  // namespace
