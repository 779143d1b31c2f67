// The whole program from the title screen to the quit item: the frame loop keeps running while
// the stop code holds anything but 1, and once it has ended the keys belong to the system.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dos.h"
#include "game_state.h"
#include "machine.h"
#include "pcx_files.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::FakeHost;

constexpr std::uint8_t kEsc = 1, kSpace = 57, kA = 30;

// A picture of the game's size, every pixel 0, with its palette behind it.
std::string blank_picture() {
  std::string runs;
  for (int pixels = 0; pixels < 64000; pixels += 63) {
    runs += '\xff';
    runs += '\0';
  }
  return testing::pcx_header(0, 319, 199) + runs + '\x0c' + std::string(768, '\x10');
}

const std::string kScores =
    "ONLY LOSERS CHEAT!;\r\n"
    "ANNA;9000;\r\nBERT;8000;\r\nCARL;7000;\r\nDORA;6000;\r\nEMIL;5000;\r\n"
    "FAYE;4000;\r\nGUS;3000;\r\nHANS;2000;\r\nIDA;1000;\r\nJON;500;@";

class MainLoop : public ::testing::Test {
 protected:
  MainLoop() {
    testing::write_file("pics2.pcx", blank_picture());
    testing::write_file("bg2.pcx", blank_picture());
    testing::write_file("SCORE.DAT", kScores);
    // The program starts with no picture buffers; it allocates and frees its own.
    testing::free_game_buffers();
    game_.host.limit_us = 30ULL * 1000000;
    system_ = pc::getvect(9);
  }

  void tap(std::uint64_t at_ms, std::uint8_t code) {
    game_.host.at(at_ms * 1000, [code] { FakeHost::key_down(code); });
    game_.host.at((at_ms + 20) * 1000, [code] { FakeHost::key_up(code); });
  }
  // Notes at a moment whether the menu is open and what the stop code holds.
  void look(std::uint64_t at_ms, std::int16_t& menu_mode, int& stop) {
    game_.host.at(at_ms * 1000, [&menu_mode, &stop] {
      menu_mode = valikko;
      stop = lopetus;
    });
  }

  testing::GameTest game_;
  testing::TempFolder folder_;
  isr system_ = nullptr;
};

TEST_F(MainLoop, RunsOnThroughStopCodesTwoAndThreeUntilQuit) {
  std::int16_t in_play = -1, first_menu = -1, between = -1, second_menu = -1;
  int stop_in_play = -1, stop_after_esc = -1, stop_unused = -1;
  tap(100, kSpace);  // leaves the title screen
  look(250, in_play, stop_in_play);
  tap(300, kEsc);  // the menu, left with ESC
  tap(400, kEsc);
  look(380, first_menu, stop_unused);
  look(550, between, stop_after_esc);
  tap(600, kEsc);  // the menu again, left by clicking its quit item
  look(680, second_menu, stop_unused);
  game_.host.at(700000, [] { FakeHost::mouse(50, 97); });
  game_.host.at(750000, [] { FakeHost::mouse(50, 97, 1); });
  game_.host.at(800000, [] { FakeHost::mouse(50, 97); });

  ::testing::internal::CaptureStdout();
  quellix::main();
  ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(in_play, 0);
  EXPECT_EQ(stop_in_play, 2) << "the hi-score reader's stop code";
  EXPECT_EQ(first_menu, 2);
  EXPECT_EQ(stop_after_esc, 3);
  EXPECT_EQ(between, 0) << "play went on after the menu";
  EXPECT_EQ(second_menu, 2);
  EXPECT_EQ(lopetus, 1);
  EXPECT_GE(game_.host.now_us(), 800000u);
  EXPECT_EQ(pc::getvect(9), system_);

  // From now on keys go to the system again and the table stays as it was.
  FakeHost::key_down(kA);
  EXPECT_EQ(napit[kA], 0);
  EXPECT_EQ(getch(), 'a');
}

}  // namespace
}  // namespace quellix
