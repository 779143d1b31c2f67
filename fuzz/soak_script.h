// Random play for the soak: an input script of the headless host, made from nothing but a seed,
// that does whatever a restless player might do, at any moment, anywhere on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "time_of_day.h"

namespace quellix::soak {

// A small generator written out in full (SplitMix64): the same seed gives the same numbers with
// every compiler and library, which the standard's distributions do not promise.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // 0 .. n - 1; n > 0.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

struct SoakRun {
  common::TimeOfDay start;
  std::string script;
};

// One run: a start time and a script of up to about max_seconds of virtual time.
SoakRun make_run(std::uint64_t seed, int max_seconds);

}  // namespace quellix::soak
