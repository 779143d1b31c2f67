// The land around the lake: ranges of hills one behind the other, pines on the nearest, and
// the dark banks of the foreground.
#include "noise.h"
#include "scene.h"

namespace quellix::assets::scene {

Heights ridge(std::initializer_list<Peak> outline, int jolt, int roughness, std::uint32_t seed) {
  constexpr int kSpan = 512;
  std::array<int, kSpan + 1> heights{};
  auto h = [&heights](int k) -> int& { return heights[static_cast<std::size_t>(k)]; };
  Random rnd(seed);
  for (int step = kSpan; step > 1; step /= 2) {
    for (int i = step / 2; i < kSpan; i += step)
      h(i) = (h(i - step / 2) + h(i + step / 2)) / 2 + rnd.below(2 * jolt + 1) - jolt;
    jolt = jolt * roughness / 16;
  }
  Heights out{};
  const Peak* p = outline.begin();
  for (int x = 0; x < kWidth; ++x) {
    while (p + 2 < outline.end() && x > p[1].x) ++p;
    const int base = p[0].y + (p[1].y - p[0].y) * (x - p[0].x) / (p[1].x - p[0].x);
    const int at = x * kSpan * 16 / kWidth;
    const int i = at / 16, f = at % 16;
    out[static_cast<std::size_t>(x)] = base + (h(i) * (16 - f) + h(i + 1) * f) / 16;
  }
  return out;
}

// A range of hills: hazier towards its foot, with a thin lit rim where the sun is behind it,
// and the slopes that turn towards the sun a little brighter near the top.
void draw_hills(Picture& pic, const Heights& top, const Ramp& ramp, int haze, std::uint32_t seed) {
  for (int x = 0; x < kWidth; ++x) {
    const int ridge_y = top[static_cast<std::size_t>(x)];
    const int sun_side = 255 - clamp(distance_to_sun_column(x) * 3, 0, 255);
    const int left = top[static_cast<std::size_t>(clamp(x - 4, 0, kWidth - 1))];
    const int right = top[static_cast<std::size_t>(clamp(x + 4, 0, kWidth - 1))];
    // Height lost towards the sun over eight columns: positive on a slope that faces it.
    const int facing = clamp(x < kSunX ? right - left : left - right, 0, 8);
    for (int y = clamp(ridge_y, 0, kWaterline); y < kWaterline; ++y) {
      const int depth = y - ridge_y;
      const int mist = clamp(depth * haze / 8, 0, 160) + (y - 100) * haze / 4;
      const int grain = fractal_noise(x, y * 2, 16, 2, seed) / 8;
      int light = 40 + mist / 2 + grain;
      if (depth < 16) light += facing * (16 - depth) / 2;
      if (depth < 2) light += sun_side * (2 - depth) / 2;
      pic.at(x, y) = on_ramp(ramp, clamp(light, 0, 255) * (ramp.count - 1) * 16 / 255, x, y);
    }
  }
}

Heights with_trees(Heights top, std::uint32_t seed) {
  Random rnd(seed);
  for (int x = 2; x < kWidth - 2; x += 2 + rnd.below(5)) {
    const int tall = 5 + rnd.below(9);
    const int base = top[static_cast<std::size_t>(x)] + 1;
    for (int dx = -tall / 3; dx <= tall / 3; ++dx) {
      const int xx = x + dx;
      if (xx < 0 || xx >= kWidth) continue;
      const int tip = base - tall + (dx < 0 ? -dx : dx) * 3;
      int& h = top[static_cast<std::size_t>(xx)];
      if (tip < h) h = tip;
    }
  }
  return top;
}

// Dark banks at both ends of the foreground, with reeds.
void draw_shore(Picture& pic) {
  Random rnd(51);
  Heights bank{};
  for (int x = 0; x < kWidth; ++x) {
    const int left = clamp(110 - x, 0, 110) / 5;
    const int right = clamp(x - 250, 0, 70) / 6;
    const int bump = value_noise(x, 0, 12, 52) / 64;
    bank[static_cast<std::size_t>(x)] = kHeight - 1 - (left + right) - (left + right ? bump : 0);
  }
  for (int x = 0; x < kWidth; ++x)
    for (int y = bank[static_cast<std::size_t>(x)]; y < kHeight; ++y)
      pic.at(x, y) = on_ramp(colour::kShore, (kHeight - y) * 6, x, y);
  for (int x = 1; x < kWidth - 1; x += 1 + rnd.below(3)) {
    const int foot = bank[static_cast<std::size_t>(x)];
    if (foot >= kHeight - 2) continue;
    const int tall = 4 + rnd.below(foot < kHeight - 12 ? 16 : 8);
    const int lean = rnd.below(3) - 1;
    for (int k = 0; k < tall; ++k) {
      const int xx = clamp(x + lean * k * k / (tall * tall / 3 + 1), 0, kWidth - 1);
      pic.at(xx, foot - k) = on_ramp(colour::kShore, 16 * (2 + k * 6 / tall), xx, foot - k);
    }
  }
}

}  // namespace quellix::assets::scene
