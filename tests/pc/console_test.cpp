#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console_font.h"
#include "dos.h"
#include "fake_host.h"
#include "machine.h"
#include "screen_reader.h"

namespace {

namespace pc = quellix::pc;
using quellix::testing::console_columns;
using quellix::testing::console_row;

// Writes to standard output and returns what reached the real stream.
std::string show(std::string_view text) {
  ::testing::internal::CaptureStdout();
  pc::write_stdout(text);
  return ::testing::internal::GetCapturedStdout();
}

// Runs in both video modes: the console behaves alike on the text screen and in mode 19.
class Console : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { pc::textmode(GetParam()); }
  quellix::testing::FakeHost host;
};

TEST_P(Console, ALineBreakStartsTheNextLineAtColumnZero) {
  show("Hello,\nworld");
  show("!\n\nend");
  EXPECT_EQ(console_row(0), "Hello,");
  EXPECT_EQ(console_row(1), "world!");
  EXPECT_EQ(console_row(2), "");
  EXPECT_EQ(console_row(3), "end");
}

TEST_P(Console, ALongLineWrapsAtTheRightEdge) {
  std::string line;
  for (int i = 0; i < console_columns() + 3; ++i) line += static_cast<char>('a' + i % 26);
  show(line);
  EXPECT_EQ(console_row(0), line.substr(0, static_cast<std::size_t>(console_columns())));
  EXPECT_EQ(console_row(1), line.substr(static_cast<std::size_t>(console_columns())));
}

TEST_P(Console, ACarriageReturnGoesBackToColumnZero) {
  show("ABC\rx");
  EXPECT_EQ(console_row(0), "xBC");
}

TEST_P(Console, TheScreenScrollsUpWhenALineBreakPassesTheBottom) {
  for (int i = 64000; i < pc::kVgaBytes; ++i) pc::vga_ram[i] = static_cast<unsigned char>(i);
  show("top");
  for (int row = 1; row < pc::kTextRows; ++row) show("\nline " + std::to_string(row));
  EXPECT_EQ(console_row(0), "top");
  EXPECT_EQ(console_row(24), "line 24");

  show("\nlast");
  EXPECT_EQ(console_row(0), "line 1");
  EXPECT_EQ(console_row(23), "line 24");
  EXPECT_EQ(console_row(24), "last");
  for (int i = 64000; i < pc::kVgaBytes; ++i) {
    ASSERT_EQ(pc::vga_ram[i], static_cast<unsigned char>(i)) << "hidden byte " << i;
  }
}

TEST_P(Console, ClrscrEmptiesTheScreenAndSendsTheCursorHome) {
  show("some\ntext\n");
  pc::clrscr();
  show("x");
  EXPECT_EQ(console_row(0), "x");
  EXPECT_EQ(console_row(1), "");
}

// A program prints its last words right after switching modes; they must start at the top.
TEST_P(Console, SettingTheModeEmptiesTheScreenAndSendsTheCursorHome) {
  for (int other : {pc::kModeText, pc::kModeGraphics}) {
    pc::textmode(other);
    show("some\ntext");
    pc::textmode(GetParam());
    show("x");
    EXPECT_EQ(console_row(0), "x") << "after mode " << other;
    EXPECT_EQ(console_row(1), "") << "after mode " << other;
  }
}

TEST_P(Console, TextReachesTheRealStreamsAsWellAsTheScreen) {
  EXPECT_EQ(show("to stdout\n"), "to stdout\n");
  ::testing::internal::CaptureStderr();
  pc::write_stderr("to stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr");
  EXPECT_EQ(console_row(0), "to stdout");
  EXPECT_EQ(console_row(1), "to stderr");
}

// A notice without a line end of its own: on the screen it stays as written, while the terminal
// gets the line end once the screen is cleared, so that what follows starts a line of its own.
TEST_P(Console, ALineLeftOpenOnTheTerminalEndsWhenTheScreenIsCleared) {
  ::testing::internal::CaptureStdout();
  pc::write_stdout("notice");
  EXPECT_EQ(console_row(0), "notice");
  EXPECT_EQ(console_row(1), "");
  pc::textmode(GetParam());
  pc::write_stdout("next\n");
  pc::clrscr();
  pc::textmode(GetParam());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "notice\nnext\n");

  ::testing::internal::CaptureStderr();
  pc::write_stderr("last words");
  pc::clrscr();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "last words\n");
}

// Both screens show a console cell as its 8 x 8 glyph at column * 8, row * 8 of the picture.
TEST_P(Console, TheRenderedScreenShowsTheGlyphsInAVisibleColour) {
  show("\n  Q&");
  pc::Frame frame;
  pc::render(frame);
  ASSERT_EQ(frame.height, 200);
  const std::uint32_t paper = frame.rgb[static_cast<std::size_t>(frame.width * 200 - 1)];
  for (const auto& [col, ch] : {std::pair{2, 'Q'}, std::pair{3, '&'}}) {
    const std::uint8_t* glyph = pc::console_glyph(static_cast<unsigned char>(ch));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool ink = (glyph[y] >> (7 - x)) & 1;
        const std::uint32_t px =
            frame.rgb[static_cast<std::size_t>((8 + y) * frame.width + col * 8 + x)];
        EXPECT_EQ(px != paper, ink) << ch << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, Console, ::testing::Values(pc::kModeText, pc::kModeGraphics),
                         [](const ::testing::TestParamInfo<int>& c) {
                           return c.param == pc::kModeText ? std::string("Mode3")
                                                           : std::string("Mode19");
                         });

}  // namespace
