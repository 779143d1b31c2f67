/*
 * Checks the emulated mouse driver the way a DOS program would reach it, through interrupt 0x33
 * with function 3 in ax. Tests put a state in with set_mouse, and the answer comes back in bx
 * (buttons), cx (x) and dx (y). The fixture's host lives as long as the test, and one test uses it
 * to let input arrive during the driver call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "dos.h"
#include "fake_host.h"
#include "machine.h"

namespace {

namespace pc = quellix::pc;

struct Reading {
  std::uint16_t buttons, x, y;
};

// One call of driver function 3, with one register block serving as input and output.
Reading read_driver() {
  pc::REGS r{};
  r.x.ax = 3;
  pc::int86(0x33, &r, &r);
  return {r.x.bx, r.x.cx, r.x.dx};
}

class MouseDriver : public ::testing::Test {
 protected:
  quellix::testing::FakeHost host;
};

TEST_F(MouseDriver, Function3ReportsButtonsAndPosition) {
  struct Case {
    std::uint16_t buttons;
    int x, y;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 320, 100}, Case{2, 639, 199}, Case{4, 1, 0},
                       Case{3, 638, 57}, Case{7, 13, 198}}) {
    pc::set_mouse(c.buttons, c.x, c.y);
    const Reading got = read_driver();
    EXPECT_EQ(got.buttons, c.buttons);
    EXPECT_EQ(got.x, c.x);
    EXPECT_EQ(got.y, c.y);
  }
}

TEST_F(MouseDriver, PositionsOutsideTheDriverRangeAreClamped) {
  struct Case {
    int x, y, want_x, want_y;
  };
  // Clamping has to see the full int: -100000 cut to 16 bits first would become 31072 and end up
  // at 199 instead of 0.
  for (const Case c : {Case{-1, -1, 0, 0}, Case{640, 200, 639, 199}, Case{100000, -100000, 639, 0},
                       Case{-7, 250, 0, 199}}) {
    pc::set_mouse(0, c.x, c.y);
    const Reading got = read_driver();
    EXPECT_EQ(got.x, c.want_x) << c.x;
    EXPECT_EQ(got.y, c.want_y) << c.y;
  }
}

TEST_F(MouseDriver, PowerOnFindsTheMouseAtTheOriginWithNoButtonDown) {
  pc::set_mouse(5, 300, 100);
  pc::reset_machine();
  const Reading got = read_driver();
  EXPECT_EQ(got.buttons, 0);
  EXPECT_EQ(got.x, 0);
  EXPECT_EQ(got.y, 0);
}

TEST_F(MouseDriver, SeparateBlocksGetTheResultInTheOutputBlockOnly) {
  pc::set_mouse(1, 10, 20);
  pc::REGS in{}, out{};
  in.x.ax = 3;
  // The driver does not set si, so finding this value in out shows that the other registers are
  // carried over from in.
  in.x.si = 0x1234;
  pc::int86(0x33, &in, &out);
  EXPECT_EQ(out.x.bx, 1);
  EXPECT_EQ(out.x.cx, 10);
  EXPECT_EQ(out.x.dx, 20);
  EXPECT_EQ(out.x.si, 0x1234);
  EXPECT_EQ(in.x.bx, 0);
  EXPECT_EQ(in.x.cx, 0);
  EXPECT_EQ(in.x.dx, 0);
}

TEST_F(MouseDriver, OtherInterruptsAnswerNothing) {
  pc::set_mouse(1, 10, 20);
  pc::REGS r{};
  r.x.ax = 3;
  r.x.bx = 0xBEEF;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(r.x.ax, 3);
  EXPECT_EQ(r.x.bx, 0xBEEF);
  EXPECT_EQ(r.x.cx, 0);
}

// Input arrives while the program is inside the PC: the call itself lets the host deliver.
TEST_F(MouseDriver, TheDriverCallDeliversPendingInputFirst) {
  host.step_us = 100;
  // No other machine call comes between scheduling this move and the reading, so the new state can
  // only arrive within int86.
  host.at(host.now_us() + 100, [] { pc::set_mouse(2, 400, 150); });
  const Reading got = read_driver();
  EXPECT_EQ(got.buttons, 2);
  EXPECT_EQ(got.x, 400);
  EXPECT_EQ(got.y, 150);
}

}  // namespace
