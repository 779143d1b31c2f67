// The parts of the background picture and what they share: where the sun and the lake are,
// and how a shade of a ramp is picked.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "palette.h"
#include "picture.h"

namespace quellix::assets::scene {

using colour::Ramp;

inline constexpr int kWaterline = 140;  // first row of the lake
// The sun stands off to the right, where the information and hi-score screens leave the
// picture clear of their white text.
inline constexpr int kSunX = 262;
inline constexpr int kSunY = 108;
inline constexpr int kSunR = 15;

inline int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int distance_to_sun_column(int x) { return x > kSunX ? x - kSunX : kSunX - x; }
int isqrt(int v);
// The entry pos16 sixteenths of a step up the ramp, the fraction spread by an ordered dither.
std::uint8_t on_ramp(const Ramp& r, int pos16, int x, int y);

// The height of a line of hills in every column.
using Heights = std::array<int, kWidth>;
// A point of a range's outline: its height at column x.
struct Peak {
  int x, y;
};
// A ridge line: the outline through the peaks, roughened by midpoint displacement, where every
// halving of the span takes the jolt down by roughness / 16.
Heights ridge(std::initializer_list<Peak> outline, int jolt, int roughness, std::uint32_t seed);
// Pines along a ridge: narrow triangles standing on it.
Heights with_trees(Heights top, std::uint32_t seed);

// Each fills its part of pic; later parts go over earlier ones.
void draw_sky(Picture& pic);
void draw_stars(Picture& pic);
void draw_sun(Picture& pic);
void draw_clouds(Picture& pic);
void draw_hills(Picture& pic, const Heights& top, const Ramp& ramp, int haze, std::uint32_t seed);
void draw_lake(Picture& pic);
void draw_shore(Picture& pic);

}  // namespace quellix::assets::scene
