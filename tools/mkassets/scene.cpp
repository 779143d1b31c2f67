/*
 * Counts up to a rounded-down square root, and dithers ramp positions.
 */
#include "scene.h"

namespace quellix::assets::scene {

int isqrt(int v) {
  int r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

std::uint8_t on_ramp(const Ramp& r, int pos16, int x, int y) {
  // The top position has no fraction, so dithering stays within the ramp.
  pos16 = clamp(pos16, 0, (r.count - 1) * 16);
  const int k = pos16 / 16 + ((pos16 % 16) > dither4(x, y) ? 1 : 0);
  return static_cast<std::uint8_t>(r.first + clamp(k, 0, r.count - 1));
}

}  // namespace quellix::assets::scene
