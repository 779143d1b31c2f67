/*
 * Checks the emulated video hardware from both ends: what programs write to palette ports, video
 * memory and mode switches, and the picture that render makes of it. The fixture enters mode 19
 * before each test, so tests begin with a cleared frame buffer and the default palette. Palette
 * tests write through ports 0x3C8 and 0x3C9 and read the stored components back with dac_entry.
 * Picture tests store palette indices in vga_ram and compare the 0xRRGGBB pixels of the rendered
 * frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "dos.h"
#include "fake_host.h"
#include "machine.h"

namespace {

namespace pc = quellix::pc;
using Rgb = std::array<int, 3>;

Rgb dac_entry(int i) {
  const std::uint8_t* d = pc::dac() + i * 3;
  return {d[0], d[1], d[2]};
}

// The index goes out first, then red, green and blue in that order, since the port tells the
// components apart only by their position after the index write.
void set_entry(int i, int r, int g, int b) {
  pc::outportb(0x3C8, static_cast<unsigned char>(i));
  pc::outportb(0x3C9, static_cast<unsigned char>(r));
  pc::outportb(0x3C9, static_cast<unsigned char>(g));
  pc::outportb(0x3C9, static_cast<unsigned char>(b));
}

class Video : public ::testing::Test {
 protected:
  void SetUp() override { pc::textmode(pc::kModeGraphics); }
  quellix::testing::FakeHost host;
};

TEST_F(Video, DacTakesRedGreenBlueAndMovesToTheNextEntry) {
  pc::outportb(0x3C8, 10);
  for (int v : {1, 2, 3, 4, 5, 6, 7}) pc::outportb(0x3C9, static_cast<unsigned char>(v));
  EXPECT_EQ(dac_entry(10), (Rgb{1, 2, 3}));
  EXPECT_EQ(dac_entry(11), (Rgb{4, 5, 6}));
  // The seventh value has already reached entry 12, so a component is stored as it arrives,
  // without waiting for its triple to be complete.
  EXPECT_EQ(dac_entry(12)[0], 7);
}

TEST_F(Video, DacWrapsFromTheLastEntryToTheFirst) {
  pc::outportb(0x3C8, 255);
  for (int v : {10, 11, 12, 20, 21, 22}) pc::outportb(0x3C9, static_cast<unsigned char>(v));
  EXPECT_EQ(dac_entry(255), (Rgb{10, 11, 12}));
  EXPECT_EQ(dac_entry(0), (Rgb{20, 21, 22}));
}

TEST_F(Video, OneIndexWriteLoadsTheWholePalette) {
  pc::outportb(0x3C8, 0);
  // Values stay below 61, so the six-bit limit leaves them alone. Entry i starts at k = 3 * i:
  // entry 20 gets k = 60, 61, 62 and so holds 60, 0, 1.
  for (int k = 0; k < 768; ++k) pc::outportb(0x3C9, static_cast<unsigned char>(k % 61));
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(dac_entry(i), (Rgb{(3 * i) % 61, (3 * i + 1) % 61, (3 * i + 2) % 61})) << i;
  }
}

TEST_F(Video, DacKeepsOnlyTheLowSixBits) {
  struct Case {
    int written, kept;
  };
  for (const Case c :
       {Case{0, 0}, Case{63, 63}, Case{64, 0}, Case{65, 1}, Case{128 + 42, 42}, Case{255, 63}}) {
    set_entry(3, c.written, c.written, c.written);
    EXPECT_EQ(dac_entry(3), (Rgb{c.kept, c.kept, c.kept})) << "written " << c.written;
  }
}

TEST_F(Video, AnIndexWriteStartsAgainAtRed) {
  set_entry(7, 30, 31, 32);
  pc::outportb(0x3C8, 7);
  pc::outportb(0x3C9, 40);  // red only; the index write below abandons the entry
  pc::outportb(0x3C8, 9);
  for (int v : {1, 2, 3}) pc::outportb(0x3C9, static_cast<unsigned char>(v));
  // Green and blue keep their earlier 31 and 32, because only red was sent before the index moved
  // on.
  EXPECT_EQ(dac_entry(7), (Rgb{40, 31, 32}));
  EXPECT_EQ(dac_entry(9), (Rgb{1, 2, 3}));
}

TEST_F(Video, RenderShowsEachPixelInItsDacColourAtFullRange) {
  set_entry(0, 0, 0, 0);
  // A full six-bit component of 63 has to come out as 0xFF; merely shifting it left by two would
  // give 0xFC.
  set_entry(1, 63, 0, 63);
  set_entry(2, 0, 63, 0);
  set_entry(3, 63, 63, 63);
  pc::vga_ram[5 * 320 + 7] = 1;
  pc::vga_ram[199 * 320 + 319] = 2;
  pc::vga_ram[0] = 3;
  pc::Frame frame;
  pc::render(frame);
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  ASSERT_EQ(frame.rgb.size(), 320u * 200u);
  EXPECT_EQ(frame.rgb[5 * 320 + 7], 0xFF00FFu);
  EXPECT_EQ(frame.rgb[199 * 320 + 319], 0x00FF00u);
  EXPECT_EQ(frame.rgb[0], 0xFFFFFFu);
  // The neighbours on both sides were never written, so they show entry 0, which is black here.
  EXPECT_EQ(frame.rgb[5 * 320 + 6], 0x000000u);
  EXPECT_EQ(frame.rgb[5 * 320 + 8], 0x000000u);
}

TEST_F(Video, RenderFollowsPaletteChangesWithoutRedrawing) {
  pc::vga_ram[100] = 9;
  set_entry(9, 63, 0, 0);
  pc::Frame frame;
  pc::render(frame);
  EXPECT_EQ(frame.rgb[100], 0xFF0000u);
  // Only the palette changes between the two renders; the pixel still holds index 9, so render has
  // to look the colour up afresh.
  set_entry(9, 0, 0, 63);
  pc::render(frame);
  EXPECT_EQ(frame.rgb[100], 0x0000FFu);
}

TEST_F(Video, Mode19ClearsAllOfTheFrameBufferAndLoadsTheDefaultPalette) {
  // SetUp has just entered mode 19, so this copy is the default palette that each later switch
  // must restore.
  std::array<std::uint8_t, 768> power_on;
  std::memcpy(power_on.data(), pc::dac(), power_on.size());
  EXPECT_EQ(dac_entry(0), (Rgb{0, 0, 0}));

  for (int from : {pc::kModeGraphics, pc::kModeText}) {
    pc::textmode(from);
    // Fills the tail past the visible 64000 bytes too, so the count below also catches a clear
    // that stops at the picture's end.
    std::memset(pc::vga_ram, 0xAB, sizeof pc::vga_ram);
    set_entry(0, 63, 63, 63);
    set_entry(200, 1, 2, 3);
    pc::textmode(pc::kModeGraphics);
    EXPECT_EQ(pc::video_mode(), pc::kModeGraphics);
    int dirty = 0;
    for (unsigned char b : pc::vga_ram) dirty += b != 0;
    EXPECT_EQ(dirty, 0) << "from mode " << from;
    EXPECT_EQ(std::memcmp(pc::dac(), power_on.data(), power_on.size()), 0) << "from mode " << from;
  }
}

// The bytes past the visible picture are memory like any other, only never shown.
TEST_F(Video, TheTailPastTheVisiblePictureKeepsWritesAndIsNeverShown) {
  set_entry(0, 0, 0, 0);
  set_entry(77, 63, 63, 63);
  for (int i = 64000; i < pc::kVgaBytes; ++i) pc::vga_ram[i] = 77;
  pc::Frame frame;
  pc::render(frame);
  for (std::uint32_t px : frame.rgb) ASSERT_EQ(px, 0u);
  for (int i = 64000; i < pc::kVgaBytes; ++i) ASSERT_EQ(pc::vga_ram[i], 77) << i;
}

TEST_F(Video, Mode3ShowsAnEmpty80By25TextScreen) {
  ::testing::internal::CaptureStdout();  // keeps the console text out of the test log
  pc::write_stdout("left over");
  pc::textmode(pc::kModeText);
  pc::write_stdout("more");
  // The first switch leaves graphics mode and this one re-enters text mode from itself; both paths
  // must drop the text printed before.
  pc::textmode(pc::kModeText);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(pc::video_mode(), pc::kModeText);
  for (int i = 0; i < pc::kTextColumns * pc::kTextRows; ++i)
    ASSERT_EQ(pc::text_screen()[i].ch, ' ');
  pc::Frame frame;
  pc::render(frame);
  // 80 columns and 25 rows of 8 x 8 cells make 640 x 200.
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 200);
  ASSERT_EQ(frame.rgb.size(), 640u * 200u);
  for (std::uint32_t px : frame.rgb) ASSERT_EQ(px, 0u);
}

TEST_F(Video, ModesOtherThan3And19ChangeNothing) {
  pc::vga_ram[1234] = 5;
  // Mode 19 is 0x13 in hexadecimal, so decimal 13 is a different mode and must be ignored like the
  // others.
  for (int mode : {0, 1, 2, 4, 13, 18, 20, 255}) {
    pc::textmode(mode);
    EXPECT_EQ(pc::video_mode(), pc::kModeGraphics) << mode;
    EXPECT_EQ(pc::vga_ram[1234], 5) << mode;
  }
}

}  // namespace
