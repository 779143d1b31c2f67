/*
 * Sorts out the keys the window handles itself; all else comes back as kNone.
 */
#include "window_keys.h"

namespace quellix::sdl {

bool toggles_fullscreen(SDL_Scancode scancode, Uint16 modifiers) {
  if (scancode == SDL_SCANCODE_F11) return true;
  // KMOD_ALT holds both Alt bits, so either Alt will do; Enter without one stays the game's.
  return (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
         (modifiers & KMOD_ALT);
}

WindowKey window_key(SDL_Scancode scancode, Uint16 modifiers) {
  if (toggles_fullscreen(scancode, modifiers)) return WindowKey::kFullscreen;
  switch (scancode) {
    case SDL_SCANCODE_F12:
      return WindowKey::kScreenshot;
    case SDL_SCANCODE_PAUSE:
      return WindowKey::kPause;
    case SDL_SCANCODE_F9:
      return WindowKey::kIntegerScale;
    default:
      return WindowKey::kNone;
  }
}

}  // namespace quellix::sdl
