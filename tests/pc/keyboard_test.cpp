#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dos.h"
#include "fake_host.h"
#include "machine.h"

namespace {

namespace pc = quellix::pc;
using quellix::testing::FakeHost;

// What a program's own keyboard routine saw, one entry per interrupt.
std::vector<std::uint8_t> seen_bytes;
void recording_isr() { seen_bytes.push_back(pc::inportb(0x60)); }
void acknowledging_isr() {
  seen_bytes.push_back(pc::inportb(0x60));
  pc::outportb(0x20, 0x20);
}

// A host that counts how often the program gives its time slice away.
class IdleCountingHost : public FakeHost {
 public:
  void idle() override {
    ++idles;
    FakeHost::idle();
  }
  int idles = 0;
};

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { seen_bytes.clear(); }
  IdleCountingHost host;
};

TEST_F(Keyboard, ADeliveredByteIsLatchedAtPort60ForTheRoutineAtVector9) {
  pc::setvect(9, recording_isr);
  EXPECT_EQ(pc::getvect(9), &recording_isr);
  for (std::uint8_t b : {0x1E, 0x9E, 0xE0, 0x1C, 0xFA}) pc::deliver_scancode(b);
  EXPECT_EQ(seen_bytes, (std::vector<std::uint8_t>{0x1E, 0x9E, 0xE0, 0x1C, 0xFA}));
  EXPECT_EQ(pc::inportb(0x60), 0xFA);  // the latch holds the last byte until the next one
  EXPECT_EQ(pc::inportb(0x61), 0xFF);
}

TEST_F(Keyboard, TheInterruptControllerCountsOnlyTheAcknowledgementsTheRoutinesSend) {
  const std::uint64_t start = pc::eoi_count();
  for (std::uint8_t b : {0x1E, 0x9E, 0xE0, 0x3B, 0xFA}) pc::deliver_scancode(b);
  EXPECT_EQ(pc::eoi_count(), start + 5) << "the system's routine acknowledges every byte";

  pc::setvect(9, recording_isr);
  pc::deliver_scancode(0x1E);
  EXPECT_EQ(pc::eoi_count(), start + 5);

  pc::setvect(9, acknowledging_isr);
  pc::deliver_scancode(0x1E);
  pc::deliver_scancode(0x9E);
  EXPECT_EQ(pc::eoi_count(), start + 7);
}

TEST_F(Keyboard, GetchWaitsThroughIdleForAKeyThatArrivesLater) {
  host.after(250'000, [] {
    FakeHost::key_down(0x1E);
    FakeHost::key_up(0x1E);
  });
  const std::uint64_t start = host.now_us();
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_GE(host.now_us() - start, 250'000u);
  EXPECT_GT(host.idles, 0);
}

// The program's last words and its wait for a key: the key answers them; new words need a new
// answer.
TEST_F(Keyboard, AKeyReadAfterTheLastWordsAnswersThem) {
  ::testing::internal::CaptureStdout();
  pc::write_stdout("Press a key\n");
  EXPECT_FALSE(pc::console_answered());
  FakeHost::key_down(0x1E);
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_TRUE(pc::console_answered());
  pc::write_stdout("more\n");
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(pc::console_answered());
}

// Each case: scan codes as the keyboard sends them, then the characters getch returns.
struct Typing {
  std::vector<std::uint8_t> codes;
  std::string chars;
};

void PrintTo(const Typing& t, std::ostream* os) {
  *os << "codes";
  for (std::uint8_t b : t.codes) *os << ' ' << std::hex << int{b} << std::dec;
  *os << " -> " << ::testing::PrintToString(t.chars);
}

class SystemRoutine : public Keyboard, public ::testing::WithParamInterface<Typing> {};

TEST_P(SystemRoutine, BuffersTheCharactersOfMakeCodes) {
  for (std::uint8_t b : GetParam().codes) pc::deliver_scancode(b);
  // A key typed after the case marks its end, so a case that buffers nothing cannot hang.
  host.after(1000, [] { FakeHost::key_down(0x0D); });
  std::string got;
  for (int c = pc::getch(); c != '='; c = pc::getch()) got += static_cast<char>(c);
  EXPECT_EQ(got, GetParam().chars);
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemRoutine,
                         ::testing::Values(Typing{{0x1E, 0x9E}, "a"},  // make and break
                                           Typing{{0x10, 0x11, 0x12, 0x2C, 0x32}, "qwezm"},
                                           Typing{{0x02, 0x0A, 0x0B, 0x0C}, "190-"},
                                           Typing{{0x2A, 0x1E, 0x03, 0xAA, 0x1E}, "A@a"},
                                           Typing{{0x36, 0x35, 0x33, 0xB6, 0x35}, "?</"},
                                           Typing{{0x01, 0x1C, 0x0E, 0x0F, 0x39}, "\x1b\r\b\t "},
                                           Typing{{0xE0, 0x1C, 0xE0, 0x9C}, "\r"},  // keypad Enter
                                           Typing{{0x9E, 0xAA, 0x3B, 0x1D, 0x38, 0xFA}, ""}));

TEST_F(Keyboard, TheSystemBufferHoldsFifteenKeysAndDropsTheRest) {
  const std::string letters = "qwertyuiopasdfg";  // 15 keys, then 'h' does not fit
  for (std::uint8_t code = 0x10; code <= 0x19; ++code) pc::deliver_scancode(code);
  for (std::uint8_t code = 0x1E; code <= 0x23; ++code) pc::deliver_scancode(code);
  host.after(1000, [] { FakeHost::key_down(0x2C); });
  std::string got;
  for (int i = 0; i < 16; ++i) got += static_cast<char>(pc::getch());
  EXPECT_EQ(got, letters + "z");
}

TEST_F(Keyboard, KeysReachTheSystemBufferOnlyWhileTheSystemRoutineIsInstalled) {
  const pc::isr system = pc::getvect(9);
  ASSERT_NE(system, nullptr);
  pc::setvect(9, acknowledging_isr);
  pc::deliver_scancode(0x1E);  // 'a', taken by the program's routine
  pc::deliver_scancode(0x9E);
  pc::setvect(9, system);
  host.after(1000, [] { FakeHost::key_down(0x30); });  // 'b', after the system routine is back
  EXPECT_EQ(pc::getch(), 'b');
  EXPECT_EQ(seen_bytes, (std::vector<std::uint8_t>{0x1E, 0x9E}));
}

TEST_F(Keyboard, PowerOnPutsTheSystemRoutineBackAndEmptiesTheBuffer) {
  const pc::isr system = pc::getvect(9);
  pc::deliver_scancode(0x1E);
  pc::setvect(9, recording_isr);
  pc::reset_machine();
  EXPECT_EQ(pc::getvect(9), system);
  host.after(1000, [] { FakeHost::key_down(0x30); });
  EXPECT_EQ(pc::getch(), 'b');
}

}  // namespace
