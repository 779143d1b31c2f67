#include "background.h"

#include "scene.h"

namespace quellix::assets {

Picture build_background() {
  using namespace scene;
  Picture pic;
  draw_sky(pic);
  draw_stars(pic);
  draw_sun(pic);
  draw_clouds(pic);
  // Mountains far off on both sides, opening into a valley where the sun goes down.
  draw_hills(
      pic,
      ridge(
          {{0, 92}, {40, 80}, {96, 98}, {150, 86}, {200, 100}, {kSunX, 116}, {300, 98}, {320, 90}},
          10, 10, 61),
      colour::kFarHills, 10, 62);
  draw_hills(
      pic,
      ridge({{0, 116}, {60, 108}, {140, 120}, {200, 116}, {kSunX, 128}, {320, 114}}, 9, 10, 71),
      colour::kMidHills, 7, 72);
  draw_hills(
      pic,
      with_trees(ridge({{0, 128}, {80, 134}, {160, 130}, {240, 136}, {320, 126}}, 6, 10, 81), 82),
      colour::kNearHills, 4, 83);
  draw_lake(pic);
  draw_shore(pic);
  return pic;
}

}  // namespace quellix::assets
