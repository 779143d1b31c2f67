// The sky: its colours, the stars, the sun and the clouds.
#include "noise.h"
#include "scene.h"

namespace quellix::assets::scene {

namespace {

// Sky: night blue overhead, warming towards the horizon and around the sun.
std::uint8_t sky(int x, int y) {
  constexpr int kHorizon = 42 * 16;  // the ramp position at the horizon, far from the sun
  constexpr int kGlow = 30 * 16;     // what the sun adds to it next to the disc
  constexpr int kGlowReach = 130;
  const int t = y * 1024 / kWaterline;
  int pos16 = (t * t / 1024 * 3 + t) / 4 * kHorizon / 1024;
  const int dx = (x - kSunX) / 2, dy = y - kSunY;
  const int d = isqrt(dx * dx + dy * dy);
  if (d < kGlowReach)
    pos16 += (kGlowReach - d) * (kGlowReach - d) * kGlow / (kGlowReach * kGlowReach);
  return on_ramp(colour::kSky, pos16, x, y);
}

}  // namespace

void draw_sky(Picture& pic) {
  for (int y = 0; y < kWaterline; ++y)
    for (int x = 0; x < kWidth; ++x) pic.at(x, y) = sky(x, y);
}

// A few faint stars where the sky is still dark; faint, so that none of them passes for a
// stroke of the text the game writes over the picture.
void draw_stars(Picture& pic) {
  for (int y = 1; y < 70; ++y)
    for (int x = 1; x < kWidth - 1; ++x) {
      if (lattice(x, y, 11) < 252 || lattice(x, y, 12) < 200) continue;
      // Keep stars apart: two side by side read as a smudge.
      bool crowded = false;
      for (int dy = -2; dy <= 0; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (y + dy >= 0 && x + dx >= 0 && x + dx < kWidth &&
              pic.at(x + dx, y + dy) >= colour::kSparkle.first &&
              pic.at(x + dx, y + dy) <= colour::kSparkle.last())
            crowded = true;
      if (crowded) continue;
      const int fade = y * 255 / 70 + (x > kSunX - 90 ? 80 : 0);
      const int bright = lattice(x, y, 13) - fade;
      if (bright >= 0) pic.at(x, y) = colour::kSparkle.at(bright, 255);
    }
}

void draw_sun(Picture& pic) {
  for (int y = kSunY - kSunR; y <= kSunY + kSunR; ++y)
    for (int x = kSunX - kSunR; x <= kSunX + kSunR; ++x) {
      const int dx = x - kSunX, dy = y - kSunY;
      const int d2 = dx * dx + dy * dy;
      if (d2 > kSunR * kSunR) continue;
      // Palest at the top, and a soft rim one pixel wide.
      const int pos16 = (kSunR - dy) * (colour::kSun.count - 1) * 16 / (2 * kSunR);
      if (d2 > (kSunR - 1) * (kSunR - 1) && dither4(x, y) > 7) continue;
      pic.at(x, y) = on_ramp(colour::kSun, pos16, x, y);
    }
}

// Long thin clouds across the lower sky, lit from below by the sun.
void draw_clouds(Picture& pic) {
  constexpr int kTop = 28, kBottom = 104, kMiddle = 70;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int n = fractal_noise(x + 40, y * 6, 96, 4, 21);
      const int spread = y < kMiddle ? (kMiddle - y) * 255 / (kMiddle - kTop)
                                     : (y - kMiddle) * 255 / (kBottom - kMiddle);
      const int density = n - 120 - spread / 3;
      if (density * 8 <= dither4(x, y) * 6) continue;
      const int near_sun = 255 - clamp(distance_to_sun_column(x) * 2, 0, 255);
      const int underside = clamp((y - kTop) * 255 / (kBottom - kTop), 0, 255);
      const int thick = clamp(density * 3, 0, 255);
      const int light = near_sun * 5 / 10 + underside * 4 / 10 + (255 - thick) / 6;
      pic.at(x, y) = on_ramp(colour::kCloud, light * (colour::kCloud.count - 1) * 16 / 255, x, y);
    }
}

}  // namespace quellix::assets::scene
