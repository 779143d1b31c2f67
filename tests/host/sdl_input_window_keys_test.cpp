#include <gtest/gtest.h>

#include "window_keys.h"

namespace quellix::sdl {
namespace {

TEST(WindowKeys, TheWindowKeepsItsOwnKeysAndLeavesTheGameTheRest) {
  struct KeyCase {
    SDL_Scancode scancode;
    Uint16 modifiers;
    WindowKey expected;
  };
  const KeyCase cases[] = {
      {SDL_SCANCODE_F12, KMOD_NONE, WindowKey::kScreenshot},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, WindowKey::kPause},
      {SDL_SCANCODE_F9, KMOD_NONE, WindowKey::kIntegerScale},
      {SDL_SCANCODE_F11, KMOD_NONE, WindowKey::kFullscreen},
      {SDL_SCANCODE_RETURN, KMOD_LALT, WindowKey::kFullscreen},
      {SDL_SCANCODE_RETURN, KMOD_NONE, WindowKey::kNone},  // the game's Enter
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, WindowKey::kNone},
      {SDL_SCANCODE_1, KMOD_NONE, WindowKey::kNone},
      {SDL_SCANCODE_SPACE, KMOD_NONE, WindowKey::kNone},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(window_key(c.scancode, c.modifiers), c.expected) << SDL_GetScancodeName(c.scancode);
}

}  // namespace
}  // namespace quellix::sdl
