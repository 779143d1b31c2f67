// The soak's random scripts: every one is a script the headless host takes, and one seed always
// gives the same run, so that a finding can be played again from its seed.
#include "soak_script.h"

#include <gtest/gtest.h>

#include "script.h"

namespace quellix {
namespace {

TEST(SoakScript, EveryScriptParses) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    const soak::SoakRun run = soak::make_run(seed, 60);
    const headless::ParseResult parsed = headless::parse_script(run.script);
    ASSERT_FALSE(parsed.error) << "seed " << seed << ", line " << parsed.error->line << ": "
                               << parsed.error->message;
    EXPECT_FALSE(parsed.script.actions.empty());
  }
}

TEST(SoakScript, OneSeedOneRunAnotherSeedAnother) {
  const soak::SoakRun a = soak::make_run(7, 60);
  const soak::SoakRun b = soak::make_run(7, 60);
  const soak::SoakRun c = soak::make_run(8, 60);
  EXPECT_EQ(a.script, b.script);
  EXPECT_EQ(a.start.hour * 3600 + a.start.minute * 60 + a.start.second,
            b.start.hour * 3600 + b.start.minute * 60 + b.start.second);
  EXPECT_NE(a.script, c.script);
}

// The numbers do not depend on the compiler or its library.
TEST(SoakScript, TheGeneratorIsSplitMix64) {
  soak::Random random(0);
  EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
}

}  // namespace
}  // namespace quellix
