/*
 * Runs a table of texts through parse_shot_time and expects decimal milliseconds to come back as
 * whole microseconds, or no value.
 */
#include <gtest/gtest.h>

#include "recorded_runs.h"

namespace quellix::headless {
namespace {

TEST(HeadlessShotTime, MillisecondsWithUpToThreeDecimals) {
  const struct {
    const char* text;
    // Decimals count by place, so "1.05" is 1000 + 50 = 1050; nullopt means the whole text is
    // refused, as for the trailing space in "12 ".
    std::optional<std::uint64_t> us;
  } cases[] = {
      {"0", 0},
      {"2500", 2'500'000},
      {"9880.903", 9'880'903},
      {"1.5", 1'500},
      {"1.05", 1'050},
      {"007", 7'000},
      {"999999999999", 999'999'999'999'000},
      {"", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"1.2345", std::nullopt},
      {"-1", std::nullopt},
      {"1e3", std::nullopt},
      {"12 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1000000000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_shot_time(c.text), c.us) << '"' << c.text << '"';
}

}  // namespace
}  // namespace quellix::headless
