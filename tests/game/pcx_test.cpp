// Loading PCX pictures: the size from the header, the run-length code, damaged files and a
// missing one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "buffer_probe.h"
#include "dos.h"
#include "game_state.h"
#include "machine.h"
#include "pcx.h"
#include "pcx_files.h"

namespace quellix {
namespace {

using testing::pcx_header;
using testing::write_file;

// Checks muistiin, which decodes a picture file into a kuva slot and records its width and height
// in w and h. A decoding test joins a header to hand-made coded bytes, and load writes them to a
// file and has muistiin read it into an emptied slot. The size, the pixels and, in several tests,
// the untouched rest of the buffer are then compared. The last two tests call muistiin directly
// with a name it cannot open and catch the program's end as an exception.
class Pcx : public ::testing::Test {
 protected:
  // The game loads each buffer once, into an empty slot.
  void load(const std::string& bytes, int luku) {
    write_file("pic.pcx", bytes);
    delete[] kuva[luku];
    // Without this the slot would still point at the freed buffer when muistiin runs.
    kuva[luku] = nullptr;
    muistiin("pic.pcx", luku);
  }
  // Copies the pixels into a vector, so that a mismatch is reported by value; count may not exceed
  // kBufferBytes.
  std::vector<unsigned char> first(int luku, int count) const {
    return {kuva[luku], kuva[luku] + count};
  }

  testing::GameTest game_;
  testing::TempFolder folder_;
};

// The narrowing to char keeps the bit pattern, so 0xC3 goes into the file as the byte C3 even
// where char is signed.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST_F(Pcx, FullSizePictureIsDecodedIntoItsBufferAndNothingBeyond) {
  std::string data;
  // The values run from 1 to 191 and then start again. All lie below 192, so none is taken for a
  // run code, and none is 0, so a skipped pixel cannot look like a written one.
  for (int k = 0; k < 64000; ++k) data += static_cast<char>(k % 191 + 1);
  // The palette behind the pixels, with its marker, as every picture of the game has it.
  load(pcx_header(0, 319, 199) + data + '\x0c' + std::string(768, '\xff'), 1);
  EXPECT_EQ(w[1], 320);
  EXPECT_EQ(h[1], 200);
  ASSERT_NE(kuva[1], nullptr);
  for (int k = 0; k < 64000; ++k) ASSERT_EQ(kuva[1][k], k % 191 + 1) << "pixel " << k;
  // A decoder that read on into the marker and the palette would leave nonzero bytes here.
  for (int k = 64000; k < kBufferBytes; ++k) ASSERT_EQ(kuva[1][k], 0) << "offset " << k;
}

TEST_F(Pcx, LeftEdgeOfTheHeaderIsIgnored) {
  // With xmin 10 the header's bytes-per-line field says 310, yet the width is still xmax + 1 = 320
  // and all 320 pixels are written.
  load(pcx_header(10, 319, 0) + std::string(320, '\x05'), 2);
  EXPECT_EQ(w[2], 320);
  EXPECT_EQ(h[2], 1);
  EXPECT_EQ(testing::written(kuva[2], 0).size(), 320u);
}

// The coded bytes that follow the header, and what they decode to. pixels has to cover the whole
// picture, because the test expects zeros in the buffer from its end onward.
struct Decode {
  const char* name;
  int xmax, ymax;
  std::string data;
  std::vector<unsigned char> pixels;
};
void PrintTo(const Decode& c, std::ostream* os) { *os << c.name; }

std::vector<unsigned char> run(int count, unsigned char value) {
  return std::vector<unsigned char>(static_cast<std::size_t>(count), value);
}

std::vector<unsigned char> operator+(std::vector<unsigned char> a,
                                     const std::vector<unsigned char>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Decoding : public Pcx, public ::testing::WithParamInterface<Decode> {};

TEST_P(Decoding, GivesThePixelsAndWritesNoMore) {
  const Decode& c = GetParam();
  load(pcx_header(0, c.xmax, c.ymax) + c.data, 0);
  // xmax and ymax are the last column and row, so 3 and 1 mean 4 x 2 = 8 pixels. The size is kept
  // in full even where the pixel count wraps to 16 bits.
  EXPECT_EQ(w[0], c.xmax + 1);
  EXPECT_EQ(h[0], c.ymax + 1);
  EXPECT_EQ(first(0, static_cast<int>(c.pixels.size())), c.pixels);
  // Past the picture's pixels the buffer is as it was allocated.
  std::vector<int> beyond;
  // Offsets are collected instead of stopping at the first, so a failure shows how far an overrun
  // went.
  for (int k = static_cast<int>(c.pixels.size()); k < kBufferBytes; ++k)
    if (kuva[0][k] != 0) beyond.push_back(k);
  EXPECT_EQ(beyond, std::vector<int>{});
}

// A code above 192 repeats the next byte code - 192 times: 0xC3 gives three pixels, and 0xCA gives
// ten, cut to the eight of a 4 x 2 picture. 192 itself is a plain pixel. Where the file ends too
// early, the remaining pixels come out as 255.
INSTANTIATE_TEST_SUITE_P(Codes, Decoding,
                         ::testing::Values(Decode{"Code192IsOnePixel",
                                                  3,
                                                  1,
                                                  bytes({192, 5, 1, 2, 3, 4, 5, 6}),
                                                  {192, 5, 1, 2, 3, 4, 5, 6}},
                                           Decode{"Code193IsARunOfOne",
                                                  3,
                                                  1,
                                                  bytes({193, 7, 1, 2, 3, 4, 5, 6, 7}),
                                                  {7, 1, 2, 3, 4, 5, 6, 7}},
                                           Decode{"Code255IsARunOf63", 15, 3, bytes({255, 7, 8}),
                                                  run(63, 7) + run(1, 8)},
                                           Decode{"RunGoesOnIntoTheNextRow",
                                                  3,
                                                  1,
                                                  bytes({1, 2, 3, 0xC3, 9, 4, 5}),
                                                  {1, 2, 3, 9, 9, 9, 4, 5}},
                                           Decode{"CutOffFileEndsIn255",
                                                  3,
                                                  1,
                                                  bytes({1, 2, 3}),
                                                  {1, 2, 3, 255, 255, 255, 255, 255}},
                                           Decode{"RunCodeAtTheEndRepeats255",
                                                  3,
                                                  1,
                                                  bytes({1, 0xC2}),
                                                  {1, 255, 255, 255, 255, 255, 255, 255}},
                                           Decode{"RunPastThePictureIsCut", 3, 1, bytes({0xCA, 6}),
                                                  run(8, 6)},
                                           // 59,625 x 59,625 is 9,233 pixels in 16 bits: the
                                           // product must not overflow on the way.
                                           Decode{"HugeSizeIsTheSixteenBitProduct", 59624, 59624,
                                                  [] {
                                                    std::string runs;
                                                    // 147 runs of 63 are 9,261 pixels, just enough for
                                                    // 9,233. The first 146 give 9,198, so the last run
                                                    // supplies 35 pixels and its other 28 are cut.
                                                    for (int k = 0; k < 147; ++k)
                                                      runs += bytes({0xFF, 4});
                                                    return runs;
                                                  }(),
                                                  run(9233, 4)},
                                           Decode{"LastRunPastThePictureIsCut",
                                                  3,
                                                  1,
                                                  bytes({1, 2, 3, 4, 5, 6, 0xC5, 9}),
                                                  {1, 2, 3, 4, 5, 6, 9, 9}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Pcx, MissingPictureEndsTheProgramInTextModeWithItsName) {
  int status = -1;
  ::testing::internal::CaptureStderr();
  // Both the message and the return to text mode have to happen before the exception leaves
  // muistiin, as they are checked after the catch.
  try {
    muistiin("bg2.pcx", 3);
  } catch (const pc::ProgramEnd& end) {
    status = end.status;
  }
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "Couldn't open picture-file 'bg2.pcx'.\n");
  EXPECT_EQ(pc::video_mode(), pc::kModeText);
}

TEST_F(Pcx, AFolderInPlaceOfAPictureIsAPictureThatCannotBeOpened) {
  // On some systems, Linux among them, opening a folder for reading can succeed and only the
  // reading fails. A loader that checked nothing but the open would then go on as if the file were
  // empty.
  std::filesystem::create_directories("pics2.pcx/inside");
  int status = -1;
  ::testing::internal::CaptureStderr();
  try {
    muistiin("pics2.pcx", 0);
  } catch (const pc::ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't open picture-file 'pics2.pcx'.\n");
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace quellix
