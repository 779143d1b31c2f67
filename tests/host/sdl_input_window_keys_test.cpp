/*
 * Checks which key presses the window takes for itself and which it leaves to the game. window_key
 * turns a scancode and its modifiers into a command, with kNone for a key that goes on to the
 * game, and toggles_fullscreen answers only whether the press switches fullscreen.
 */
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
  // Return stands here twice because the modifier decides: with Alt it is the window's, alone it
  // is the game's.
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

// Either Alt works with either Enter key, and Shift does not spoil F11. Ctrl with Enter and Alt
// with F4 must not toggle.
TEST(FullscreenKeys, AreF11AndAltEnter) {
  struct Case {
    SDL_Scancode scancode;
    Uint16 mod;
    bool toggles;
  };
  const Case cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, true},      {SDL_SCANCODE_F11, KMOD_LSHIFT, true},
      {SDL_SCANCODE_RETURN, KMOD_LALT, true},   {SDL_SCANCODE_RETURN, KMOD_RALT, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_LALT, true}, {SDL_SCANCODE_RETURN, KMOD_NONE, false},
      {SDL_SCANCODE_RETURN, KMOD_LCTRL, false}, {SDL_SCANCODE_F4, KMOD_LALT, false},
      {SDL_SCANCODE_F10, KMOD_NONE, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toggles_fullscreen(c.scancode, c.mod), c.toggles) << c.scancode << " " << c.mod;
}

}  // namespace
}  // namespace quellix::sdl
