// The lake: it mirrors what stands above it.
#include "noise.h"
#include "scene.h"

namespace quellix::assets::scene {

namespace {

// Which background ramp an entry belongs to.
const Ramp& ramp_of(std::uint8_t v) {
  static constexpr Ramp kAll[] = {colour::kSky,      colour::kSun,      colour::kCloud,
                                  colour::kFarHills, colour::kMidHills, colour::kNearHills,
                                  colour::kWater,    colour::kShore,    colour::kSparkle};
  for (const Ramp& r : kAll)
    if (v >= r.first && v <= r.last()) return r;
  return colour::kWater;
}

// The same thing in less light: steps sixteenths of the way down its own ramp.
std::uint8_t darker(std::uint8_t v, int sixteenths) {
  const Ramp& r = ramp_of(v);
  const int k = v - r.first - r.count * sixteenths / 16;
  return static_cast<std::uint8_t>(r.first + (k < 0 ? 0 : k));
}

}  // namespace

// The lake mirrors what stands above it, broken up by ripples and darker towards the shore.
void draw_lake(Picture& pic) {
  for (int y = kWaterline; y < kHeight; ++y) {
    const int d = y - kWaterline;
    for (int x = 0; x < kWidth; ++x) {
      const int wave = value_noise(x * 2, y * 24, 64, 31);
      const int trough = value_noise(x, y * 64, 48, 33);
      const int shift = (wave - 128) * (2 + d / 8) / 128;
      const int sx = clamp(x + shift, 0, kWidth - 1);
      const int sy = clamp(kWaterline - 1 - d - (wave > 200 ? 1 : 0), 0, kWaterline - 1);
      std::uint8_t v = darker(pic.at(sx, sy), 3 + d / 12);
      // Dark troughs between the ripples.
      if (trough < 40 + d) v = on_ramp(colour::kWater, (trough + d) * 3, x, y);
      // The sun's path on the water: broken bright streaks, widening towards us.
      const int half = 6 + d / 3;
      const int off = distance_to_sun_column(x);
      const int glitter = value_noise(x * 3, y * 40, 48, 37);
      if (off < half && glitter > 150 + off * 90 / half)
        v = static_cast<std::uint8_t>(glitter > 210 ? colour::kSun.first + 2
                                                    : colour::kSky.last() - 3);
      pic.at(x, y) = v;
    }
  }
}

}  // namespace quellix::assets::scene
