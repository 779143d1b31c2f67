#include <gtest/gtest.h>

#include <cstdint>

#include "dos.h"
#include "fresh_machine.h"
#include "machine.h"

namespace quellix::common {
namespace {

// A clock that never moves, and nothing to deliver.
class StillHost : public pc::Host {
 public:
  std::uint64_t now_us() override { return 0; }
  void poll() override {}
  void wait_until(std::uint64_t) override {}
  void idle() override {}
};

TEST(FreshMachine, TheProgramStartsOnAResetMachineAtTheStartTime) {
  StillHost host;
  run_on_fresh_machine(host, {}, [] { pc::textmode(pc::kModeGraphics); });
  int mode = -1;
  pc::time t{};
  run_on_fresh_machine(host, TimeOfDay{7, 30, 15, 50}, [&] {
    mode = pc::video_mode();
    pc::gettime(&t);
  });
  EXPECT_NE(mode, pc::kModeGraphics) << "the last run's screen mode stayed";
  EXPECT_EQ(t.ti_hour, 7);
  EXPECT_EQ(t.ti_min, 30);
  EXPECT_EQ(t.ti_sec, 15);
  // The clock ticks 18.2 times a second: the hundredths read are those of the last tick.
  EXPECT_LE(t.ti_hund, 50);
  EXPECT_GE(t.ti_hund, 45);
}

TEST(FreshMachine, ReturnsTheProgramsExitStatusOrZero) {
  StillHost host;
  EXPECT_EQ(run_on_fresh_machine(host, {}, [] { pc::exit(5); }), 5);
  EXPECT_EQ(run_on_fresh_machine(host, {}, [] {}), 0);
}

TEST(FreshMachine, AnythingElseThrownGoesToTheCaller) {
  StillHost host;
  EXPECT_THROW(run_on_fresh_machine(host, {}, [] { throw 7; }), int);
}

}  // namespace
}  // namespace quellix::common
