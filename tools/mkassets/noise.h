// Deterministic randomness for the background: a small generator with a fixed seed and smooth
// value noise, all in integers, so the picture comes out the same on every machine.
#pragma once

#include <cstdint>

namespace quellix::assets {

// A 32-bit xorshift generator; the same seed gives the same numbers everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

// A well-mixed hash of a lattice point, 0..255.
int lattice(int x, int y, std::uint32_t seed);
// Value noise, 0..255, smooth between lattice points cell pixels apart.
int value_noise(int x, int y, int cell, std::uint32_t seed);
// Octaves of value noise, each half the cell and half the weight of the one before; 0..255.
int fractal_noise(int x, int y, int cell, int octaves, std::uint32_t seed);

}  // namespace quellix::assets
