// The whole program in-process, from start-up to quitting from the menu, to see what the end
// leaves behind: no picture buffers, the system's keyboard routine, and a cleared text screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_state.h"
#include "peli.h"
#include "run_headless.h"

namespace quellix {
namespace {

using testing::FakeHost;

TEST(Shutdown, QuitFreesTheBuffersPutsTheKeyboardBackAndLeavesTextMode) {
  testing::TempDir dir;
  testing::copy_game_data(QUELLIX_DATA_DIR, dir.path());
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());

  testing::GameTest game;
  testing::free_game_buffers();
  pc::textmode(3);
  const isr system_routine = pc::getvect(9);
  auto at = [&](int ms, std::function<void()> action) {
    game.host.at(ms * 1000ULL, std::move(action));
  };
  at(500, [] { FakeHost::mouse(160, 100, 1); });
  at(550, [] { FakeHost::mouse(160, 100, 0); });
  at(900, [] { FakeHost::key_down(1); });
  at(950, [] { FakeHost::key_up(1); });
  int released = 0;
  at(1200, [] { FakeHost::mouse(60, 100, 1); });
  at(1250, [&] {
    FakeHost::mouse(60, 100, 0);
    released = 1;
  });

  ::testing::internal::CaptureStdout();
  quellix::main();
  ::testing::internal::GetCapturedStdout();
  std::filesystem::current_path(old);

  EXPECT_EQ(released, 1) << "the program waited for the button to come up";
  for (auto* buffer : kuva) EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(pc::getvect(9), system_routine);
  EXPECT_EQ(vanha_i9, system_routine);
  EXPECT_EQ(pc::video_mode(), 3);
  for (int k = 0; k < pc::kTextColumns * pc::kTextRows; ++k)
    ASSERT_EQ(pc::text_screen()[k].ch, ' ') << "cell " << k;
  EXPECT_EQ(lopetus, 1);
}

}  // namespace
}  // namespace quellix
