// The runner with small programs of its own in place of the game: what they see of the clock
// and of the input shows when each action of a script is delivered.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dos.h"
#include "machine.h"
#include "png_shots.h"
#include "run_headless.h"
#include "runner.h"

namespace quellix::headless {
namespace {

// A parse error is recorded with ADD_FAILURE rather than an ASSERT, because gtest's fatal
// assertions can only be used in functions that return void. The test is marked failed and goes on
// with whatever script came back.
Script parsed(const std::string& text) {
  ParseResult r = parse_script(text);
  if (r.error) ADD_FAILURE() << "line " << r.error->line << ": " << r.error->message;
  return std::move(r.script);
}

// Every keyboard byte as the machine delivers it, with the virtual time it arrived at.
struct Delivery {
  std::uint64_t at_us;
  std::uint8_t byte;
  bool operator==(const Delivery&) const = default;
};
std::vector<Delivery> g_keys;
// An interrupt handler takes no arguments, so record_key reaches the host and the list through
// globals. run_recorded must set this before the run starts, and the host has to outlive the run.
ScriptHost* g_host = nullptr;
void record_key() {
  g_keys.push_back({g_host->now_us(), pc::inportb(0x60)});
  // Writing 0x20 to port 0x20 tells the PC's interrupt controller that the handler is done.
  // Without this end-of-interrupt a PC holds back further keyboard interrupts, and the list would
  // stop at its first byte.
  pc::outportb(0x20, 0x20);
}

// gtest finds this by its name and uses it when a comparison fails. The byte is widened to int
// because a stream would otherwise print it as a character.
void PrintTo(const Delivery& d, std::ostream* os) {
  *os << d.at_us << "us:0x" << std::hex << int{d.byte} << std::dec;
}

// Runs program under script with the keyboard recorded; the program may read the host.
RunResult run_recorded(ScriptHost& host, const std::function<void()>& program) {
  // The list is shared by the tests in this process, so what an earlier run left has to go first.
  g_keys.clear();
  g_host = &host;
  return run(host, [&] {
    // The handler is installed inside the run, ahead of the program's own code, so that it is in
    // place before the program first polls or waits.
    pc::setvect(9, record_key);
    program();
  });
}

// It never returns, so a run that comes back from it was ended by the host and not by the program.
[[noreturn]] void idle_forever() {
  for (;;) pc::idle();
}

TEST(Runner, PollsDeliverEachActionAtItsOwnTime) {
  RunOptions options;
  // Counting in steps of 300 from 0, the clock would pass from 4800 to 5100. The two keydowns due
  // at 5000 must still be seen at 5000, not at the poll that follows them.
  options.step_us = 300;  // no action falls on a poll
  ScriptHost host(parsed("wait 5\nkeydown a\nkeydown a\nwait 2\ntap kp_enter\nkeyup a\n"), options);
  const RunResult r = run_recorded(host, idle_forever);
  EXPECT_EQ(r.status, 0);
  // A key's release code is its press code with the top bit set: 0x1E becomes 0x9E. The keypad's
  // Enter sends 0xE0 ahead of each code. The repeated keydown gives a second 0x1E, as a held key
  // does. The tap holds for 50 ms and then waits 50 more, so it releases at 57000 and the keyup
  // after it comes at 107000.
  EXPECT_EQ(g_keys, (std::vector<Delivery>{{5000, 0x1E},
                                           {5000, 0x1E},
                                           {7000, 0xE0},
                                           {7000, 0x1C},
                                           {57000, 0xE0},
                                           {57000, 0x9C},
                                           {107000, 0x9E}}));
}

TEST(Runner, EveryPollAndIdleMovesTheClockOneStep) {
  ScriptHost host(parsed("wait 1000\n"), RunOptions{});
  std::vector<std::uint64_t> seen;
  run(host, [&] {
    seen.push_back(host.now_us());
    pc::idle();
    seen.push_back(host.now_us());
    pc::idle();
    seen.push_back(host.now_us());
    pc::REGS regs{};
    regs.x.ax = 3;
    pc::int86(0x33, &regs, &regs);  // enters the PC, so it polls
    seen.push_back(host.now_us());
    pc::time t{};
    pc::gettime(&t);
    seen.push_back(host.now_us());
  });
  // The first reading is 0, so starting the program costs no step, and neither does reading
  // now_us. Reading the time of day costs one, like the idles and the mouse call.
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, kStepUs, 2 * kStepUs, 3 * kStepUs, 4 * kStepUs}));
}

TEST(Runner, WaitUntilRunsTheActionsOnTheWayInOrderAndStopsOnTheDot) {
  ScriptHost host(parsed("wait 10\nkeydown b\nwait 20\nkeydown c\nkeyup b\nwait 70\nkeyup c\n"
                         "wait 1\nkeydown esc\nwait 100\n"),
                  RunOptions{});
  std::uint64_t after_delay = 0;
  run_recorded(host, [&] {
    // The waits add up to 10, 30 and 100 ms, so the last keyup falls exactly on the end of this
    // delay. The three moments on the way must not lengthen it: the clock has to read 100000
    // afterwards. The esc at 101 ms is left for the idling that follows.
    pc::delay(100);
    after_delay = host.now_us();
    idle_forever();
  });
  EXPECT_EQ(after_delay, 100000u);
  EXPECT_EQ(g_keys,
            (std::vector<Delivery>{
                {10000, 0x30}, {30000, 0x2E}, {30000, 0xB0}, {100000, 0xAE}, {101000, 0x01}}));
}

TEST(Runner, MouseMovesAndButtonsReachTheDriver) {
  ScriptHost host(parsed("mouse 319 50\npress left\nwait 10\npress middle\nwait 10\n"
                         "release left\nmouse 7 199\nwait 10\n"),
                  RunOptions{});
  struct Seen {
    std::uint64_t at_us;
    int buttons, x, y;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  run(host, [&] {
    for (;;) {
      pc::REGS regs{};
      regs.x.ax = 3;
      pc::int86(0x33, &regs, &regs);
      const Seen now{host.now_us(), regs.x.bx, regs.x.cx, regs.x.dx};
      // Only changes are kept, so the list does not depend on how many polls fit between two
      // actions.
      if (seen.empty() || now.buttons != seen.back().buttons || now.x != seen.back().x ||
          now.y != seen.back().y) {
        seen.push_back(now);
      }
    }
  });
  // Two driver units per screen pixel across; the first reading comes after the first step.
  EXPECT_EQ(seen,
            (std::vector<Seen>{{kStepUs, 1, 638, 50}, {10000, 5, 638, 50}, {20000, 4, 14, 199}}));
}

// The tap takes 100 ms, 50 held and 50 after the release, and the wait adds 250, which makes the
// 350000 below. The two bytes are the press and the release.
TEST(Runner, TheEndOfTheScriptEndsTheRunWithStatusZero) {
  ScriptHost host(parsed("tap a\nwait 250\n"), RunOptions{});
  const RunResult r = run_recorded(host, idle_forever);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(host.now_us(), 350000u);
  EXPECT_EQ(g_keys.size(), 2u);
}

TEST(Runner, EndStopsTheRunWhereItStands) {
  ScriptHost host(parsed("wait 30\nend\nkeydown a\nwait 1000\n"), RunOptions{});
  const RunResult r = run_recorded(host, idle_forever);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(host.now_us(), 30000u);
  EXPECT_TRUE(g_keys.empty());
}

// Both programs finish at 5 ms, long before their scripts do at 1000. The status passed to
// pc::exit comes through as it is, while a plain return counts as 0.
TEST(Runner, TheProgramsOwnEndComesThroughWithItsStatus) {
  ScriptHost exits(parsed("wait 1000\n"), RunOptions{});
  EXPECT_EQ(run(exits,
                [] {
                  pc::delay(5);
                  pc::exit(7);
                })
                .status,
            7);
  ScriptHost returns(parsed("wait 1000\n"), RunOptions{});
  const RunResult r = run(returns, [] { pc::delay(5); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(returns.now_us(), 5000u);
}

TEST(Runner, TheTimeLimitStopsARunThatGoesOnTooLong) {
  RunOptions options;
  options.limit_us = 20000;
  ScriptHost host(parsed("wait 15\nkeydown a\nwait 15\nkeydown b\nwait 100\n"), options);
  // One delay far longer than the limit: the run has to be stopped inside it, at 20 ms. The key at
  // 15 ms has arrived by then, and the one at 30 ms never does.
  const RunResult r = run_recorded(host, [] { pc::delay(1000); });
  EXPECT_EQ(r.status, kStatusStopped);
  EXPECT_NE(r.message.find("limit"), std::string::npos) << r.message;
  EXPECT_EQ(host.now_us(), 20000u);
  EXPECT_EQ(g_keys, (std::vector<Delivery>{{15000, 0x1E}}));
}

TEST(Runner, TheClockStartsAtTheGivenTimeOfDay) {
  RunOptions options;
  options.start = common::TimeOfDay{7, 30, 15, 50};
  ScriptHost host(parsed("wait 1000\n"), options);
  pc::time t{};
  run(host, [&] { pc::gettime(&t); });
  EXPECT_EQ(t.ti_hour, 7);
  EXPECT_EQ(t.ti_min, 30);
  EXPECT_EQ(t.ti_sec, 15);
  // The DOS clock counts 18.2 Hz ticks, so the hundredths land on the tick at or before .50.
  EXPECT_GE(t.ti_hund, 45);
  EXPECT_LE(t.ti_hund, 50);
}

// Reads a PNG back as 0xRRGGBB pixels.
std::vector<std::uint32_t> read_png(const std::string& file, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  // On failure width and height are left untouched. The caller starts them at 0, so its check of
  // the size stops the test before it indexes an empty vector.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  // This has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a
  // pixel, whatever the file itself holds.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  std::vector<std::uint32_t> rgb(bytes.size() / 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] = (std::uint32_t{bytes[i * 3]} << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
  }
  return rgb;
}

// The headless program's options: shots become PNG files.
RunOptions png_shots() {
  RunOptions options;
  options.keep_shot = write_png_shot;
  return options;
}

TEST(Runner, AShotIsThePictureOnTheScreenInItsCurrentPalette) {
  const quellix::testing::TempDir dir;
  const std::string before = (dir / "before.png").string();
  const std::string after = (dir / "after.png").string();
  // The first shot is due at time 0, yet it is expected to show the pixel and the colour the
  // program sets before its delay. The second is due at 10 ms, after the colour has changed at 5
  // ms.
  ScriptHost host(parsed("shot " + before + " 2\nwait 10\nshot " + after + "\n"), png_shots());
  run(host, [] {
    pc::textmode(pc::kModeGraphics);
    pc::vga_ram[1] = 200;  // pixel (1, 0)
    pc::outportb(0x3C8, 200);
    for (unsigned char c : {63, 0, 32}) pc::outportb(0x3C9, c);
    pc::delay(5);
    // The index has to be written again, because the VGA moves on to the next colour after three
    // values. The pixel is not redrawn: it still holds 200, and only the palette turns it green in
    // the second shot.
    pc::outportb(0x3C8, 200);
    for (unsigned char c : {0, 63, 0}) pc::outportb(0x3C9, c);
    idle_forever();
  });
  int w = 0, h = 0;
  const std::vector<std::uint32_t> first = read_png(before, &w, &h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 400);
  EXPECT_EQ(first[0], 0x000000u);
  // Pixel (1, 0) at scale 2 covers (2..3, 0..1); six-bit 32 shows as 130.
  for (int i : {2, 3, 640 + 2, 640 + 3}) EXPECT_EQ(first[i], 0xFF0082u) << i;
  EXPECT_EQ(first[4], 0x000000u);
  const std::vector<std::uint32_t> second = read_png(after, &w, &h);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  EXPECT_EQ(second[1], 0x00FF00u);
}

TEST(Runner, AShotThatCannotBeWrittenStopsTheRunNamingItsLine) {
  const quellix::testing::TempDir dir;
  ScriptHost host(parsed("wait 5\n\nshot " + (dir / "no" / "such.png").string() + "\nwait 100\n"),
                  png_shots());
  const RunResult r = run(host, idle_forever);
  EXPECT_EQ(r.status, kStatusStopped);
  EXPECT_NE(r.message.find("line 3"), std::string::npos) << r.message;
  EXPECT_EQ(host.now_us(), 5000u);
}

TEST(Runner, AShotGoesToTheKeeperTheHostGave) {
  struct Kept {
    std::string file;
    int width;
    std::uint32_t pixel;
    int scale;
  };
  std::vector<Kept> kept;
  RunOptions options;
  options.keep_shot = [&](const std::string& file, const pc::Frame& frame, int scale,
                          std::string&) {
    // The keeper gets the picture at its own size with the scale beside it: the width stays 320
    // for the shot asked for at scale 3. Enlarging is left to the keeper.
    kept.push_back({file, frame.width, frame.rgb.at(1), scale});
    return true;
  };
  ScriptHost host(parsed("wait 5\nshot first.png 3\nwait 5\nshot second.png\n"), options);
  const RunResult r = run(host, [] {
    pc::textmode(pc::kModeGraphics);
    pc::vga_ram[1] = 15;
    pc::outportb(0x3C8, 15);
    for (unsigned char c : {63, 63, 63}) pc::outportb(0x3C9, c);
    idle_forever();
  });
  EXPECT_EQ(r.status, 0) << r.message;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].file, "first.png");
  EXPECT_EQ(kept[0].scale, 3);
  EXPECT_EQ(kept[0].width, 320);
  EXPECT_EQ(kept[0].pixel, 0xFFFFFFu);
  EXPECT_EQ(kept[1].file, "second.png");
  EXPECT_EQ(kept[1].scale, 1);
}

TEST(Runner, AShotWithNowhereToGoStopsTheRun) {
  // Default options name no keeper. The shot must then end the run with an error at its own time,
  // 5 ms, instead of being dropped silently.
  ScriptHost host(parsed("wait 5\nshot lost.png\nwait 100\n"), RunOptions{});
  const RunResult r = run(host, idle_forever);
  EXPECT_EQ(r.status, kStatusStopped);
  EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;
  EXPECT_EQ(host.now_us(), 5000u);
}

}  // namespace
}  // namespace quellix::headless
