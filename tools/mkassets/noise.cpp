/*
 * Hashes lattice points into fixed values and blends between them with integers only. value_noise
 * mixes the four corners around a point, and fractal_noise sums several such layers.
 */
#include "noise.h"

namespace quellix::assets {

// Unsigned arithmetic wraps by definition, so negative coordinates hash the same everywhere.
int lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^
                    (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<int>(h & 0xFF);
}

namespace {

// Floor division, so that the lattice continues evenly through negative coordinates.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 3t^2 - 2t^3 for t in 0..1024: eases between lattice values without a visible crease.
int ease(int t) { return t * t / 1024 * (3 * 1024 - 2 * t) / 1024; }

}  // namespace

// At x = 96 with cell 64, cx is 1 and tx is 512, so corners 100 and 200 blend to 150.
int value_noise(int x, int y, int cell, std::uint32_t seed) {
  const int cx = floor_div(x, cell), cy = floor_div(y, cell);
  const int tx = ease((x - cx * cell) * 1024 / cell);
  const int ty = ease((y - cy * cell) * 1024 / cell);
  const int a = lattice(cx, cy, seed), b = lattice(cx + 1, cy, seed);
  const int c = lattice(cx, cy + 1, seed), d = lattice(cx + 1, cy + 1, seed);
  const int top = a + (b - a) * tx / 1024;
  const int bottom = c + (d - c) * tx / 1024;
  return top + (bottom - top) * ty / 1024;
}

// Dividing by the summed weights keeps the range: layers of 100 and 40 give (25600 + 5120) / 384 =
// 80. Layers stop once cell falls below 1.
int fractal_noise(int x, int y, int cell, int octaves, std::uint32_t seed) {
  int sum = 0, weight = 0, w = 256;
  for (int o = 0; o < octaves && cell >= 1; ++o) {
    sum += value_noise(x, y, cell, seed + static_cast<std::uint32_t>(o) * 101u) * w;
    weight += w;
    w /= 2;
    cell /= 2;
  }
  return weight ? sum / weight : 0;
}

}  // namespace quellix::assets
