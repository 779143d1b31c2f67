// The game's keyboard routine and its key table.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game_state.h"
#include "machine.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::FakeHost;

constexpr std::uint8_t kA = 30, kB = 48, kEnter = 28, kCtrl = 29, kNumLock = 69;

void deliver(std::initializer_list<int> sequence) {
  for (int byte : sequence) pc::deliver_scancode(static_cast<std::uint8_t>(byte));
}

// The scan codes whose entries read 1.
std::vector<int> down() {
  std::vector<int> codes;
  for (int k = 0; k < 128; ++k)
    if (napit[k] != 0) codes.push_back(k);
  return codes;
}

class KeyTable : public ::testing::Test {
 protected:
  KeyTable() {
    // A wait for a key that never comes ends the run soon.
    game_.host.limit_us = 1000000;
    system_ = pc::getvect(9);
    setvect(9, uusi_i9);
  }
  testing::GameTest game_;
  isr system_ = nullptr;
};

TEST_F(KeyTable, MakeSetsAndBreakClears) {
  FakeHost::key_down(kA);
  FakeHost::key_down(kB);
  EXPECT_EQ(down(), (std::vector<int>{kA, kB}));
  FakeHost::key_up(kA);
  EXPECT_EQ(down(), (std::vector<int>{kB}));
}

TEST_F(KeyTable, ReleaseOfAKeyThatIsUpLeavesEverythingUp) {
  FakeHost::key_down(kB);
  FakeHost::key_up(kA);
  FakeHost::key_up(kA);
  EXPECT_EQ(down(), (std::vector<int>{kB}));
}

TEST_F(KeyTable, RepeatSetsAnEntryAgainThatAConsumerCleared) {
  FakeHost::key_down(kA);
  napit[kA] = 0;
  EXPECT_EQ(napit[kA], 0);
  FakeHost::key_down(kA);
  EXPECT_EQ(napit[kA], 1);
}

TEST_F(KeyTable, PrefixBytesClearEntries0x60And0x61AndTheKeyCountsAsItsBasicOne) {
  napit[0x60] = 1;
  napit[0x61] = 1;
  deliver({0xE0});
  EXPECT_EQ(napit[0x60], 0);
  EXPECT_EQ(napit[0x61], 1);
  deliver({0xE1});
  EXPECT_EQ(napit[0x61], 0);

  deliver({0xE0, kEnter});  // the keypad's Enter
  deliver({0xE0, kCtrl});   // the right Ctrl
  EXPECT_EQ(down(), (std::vector<int>{kEnter, kCtrl}));
  deliver({0xE0, kEnter | 0x80});
  EXPECT_EQ(down(), (std::vector<int>{kCtrl}));
}

TEST_F(KeyTable, KeyboardsAnswerClearsTheEntryItsLowBitsName) {
  napit[0x7A] = 1;
  deliver({0xFA});
  EXPECT_EQ(down(), std::vector<int>{});
}

TEST_F(KeyTable, PauseSequenceLeavesNoKeyDown) {
  deliver({0xE1, 0x1D, 0x45});
  EXPECT_EQ(down(), (std::vector<int>{kCtrl, kNumLock}));
  deliver({0xE1, 0x9D, 0xC5});
  EXPECT_EQ(down(), std::vector<int>{});
}

TEST_F(KeyTable, EveryByteIsAcknowledgedPrefixesIncluded) {
  const std::uint64_t before = pc::eoi_count();
  deliver({kA, 0xE0, 0x1C, 0xE0, 0x9C, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0xFA, kA | 0x80});
  EXPECT_EQ(pc::eoi_count(), before + 13);
}

TEST_F(KeyTable, KeysGoNowhereElseWhileTheGamesRoutineIsInstalled) {
  FakeHost::key_down(kA);
  FakeHost::key_up(kA);
  setvect(9, system_);
  FakeHost::key_down(kB);
  FakeHost::key_up(kB);
  // The system's buffer holds the b alone; the a went to the table only.
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(napit[kB], 0);
}

TEST(KeyTableBeforeInstallation, KeysLandInTheSystemsBufferNotInTheTable) {
  testing::GameTest game;
  game.host.limit_us = 1000000;
  FakeHost::key_down(kA);
  EXPECT_EQ(down(), std::vector<int>{});
  EXPECT_EQ(getch(), 'a');

  // The key is still held when the game's routine comes: nothing shows until it repeats.
  setvect(9, uusi_i9);
  EXPECT_EQ(napit[kA], 0);
  FakeHost::key_down(kA);
  EXPECT_EQ(down(), (std::vector<int>{kA}));
}

}  // namespace
}  // namespace quellix
