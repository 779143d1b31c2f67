// The on-screen keyboard as the window draws it: inside the picture, below the hi-score table,
// touching nothing else, the chosen key lit and moving with the choice.
#include "keyboard_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace quellix::sdl {
namespace {

using common::picture_rect;
using common::Rect;

constexpr std::uint32_t kPicture = 0x123456;

struct Drawn {
  Rect rect;
  Rect chosen;           // the box of kKeyboardChosen pixels
  bool outside = false;  // a pixel changed outside rect
};

Drawn draw(int width, int height, const common::OnScreenKeyboard& keyboard) {
  const Rect picture = picture_rect(width, height);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height, kPicture);
  Drawn d;
  d.rect = draw_keyboard(target.data(), width, picture, keyboard);
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = target[static_cast<std::size_t>(y) * width + x];
      const bool in =
          x >= d.rect.x && x < d.rect.x + d.rect.w && y >= d.rect.y && y < d.rect.y + d.rect.h;
      if (!in && v != kPicture) d.outside = true;
      if (v == kKeyboardChosen) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  d.chosen = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return d;
}

TEST(KeyboardOverlay, SitsBelowTheTableInsideThePictureAndLightsTheChosenKey) {
  for (const auto& [w, h] : {std::pair{960, 720}, {320, 240}, {1920, 1080}, {640, 400}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    const Rect picture = picture_rect(w, h);
    common::OnScreenKeyboard keyboard;
    const Drawn first = draw(w, h, keyboard);
    EXPECT_EQ(first.rect, keyboard_rect(picture));
    EXPECT_FALSE(first.outside);
    EXPECT_GE(first.rect.x, picture.x);
    EXPECT_LE(first.rect.x + first.rect.w, picture.x + picture.w);
    EXPECT_LE(first.rect.y + first.rect.h, picture.y + picture.h);
    // The table's last row, game lines 135 to 145, stays in sight.
    EXPECT_GE(first.rect.y, picture.y + picture.h * 145 / 200);
    ASSERT_GT(first.chosen.w, 0) << "no key lit";
    // One key lit, in the top row's left: "1".
    EXPECT_LT(first.chosen.w, first.rect.w / 8);
    EXPECT_LT(first.chosen.y, first.rect.y + first.rect.h / 5);

    keyboard.step({}, 10000);
    keyboard.step({0, 0, 0, common::kPadRight}, 10000);
    const Drawn second = draw(w, h, keyboard);
    EXPECT_GT(second.chosen.x, first.chosen.x + first.chosen.w - 1) << "the light did not move";
    EXPECT_EQ(second.chosen.y, first.chosen.y);
  }
}

}  // namespace
}  // namespace quellix::sdl
