// A host for tests: a virtual clock that moves only when the program waits or polls, and a
// queue of actions that run when the clock reaches their time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "machine.h"

namespace quellix::testing {

class FakeHost : public pc::Host {
 public:
  // Resets the machine and attaches itself; the destructor detaches.
  FakeHost();
  ~FakeHost() override;
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  std::uint64_t now_us() override { return now_; }
  void poll() override;
  void wait_until(std::uint64_t until_us) override;
  void idle() override { poll(); }

  // Runs action once the clock reaches at_us (actions at the same time run in the order given).
  void at(std::uint64_t at_us, std::function<void()> action);
  void after(std::uint64_t delay_us, std::function<void()> action) {
    at(now_ + delay_us, std::move(action));
  }

  // Shorthands for input, run at once.
  static void key_down(std::uint8_t scancode) { pc::deliver_scancode(scancode); }
  static void key_up(std::uint8_t scancode) { pc::deliver_scancode(scancode | 0x80); }
  // Mouse in screen pixels (x 0..319) and button bits.
  static void mouse(int x, int y, std::uint16_t buttons = 0) { pc::set_mouse(buttons, x * 2, y); }

  std::uint64_t polls() const { return polls_; }
  // Time a poll moves the clock; every entry into the PC counts, so no waiting loop can stall.
  std::uint64_t step_us = 100;
  // A run that passes this much machine time ends with ProgramEnd{kRunaway}.
  std::uint64_t limit_us = 3600ULL * 1000000;
  static constexpr int kRunaway = 99;

 private:
  void run_due();
  std::uint64_t now_ = 0;
  std::uint64_t polls_ = 0;
  std::uint64_t sequence_ = 0;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> actions_;
};

}  // namespace quellix::testing
