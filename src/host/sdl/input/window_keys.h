// The keys the window keeps for itself: they work the same on every screen of the game, and the
// game never sees them.
#pragma once

#include <SDL.h>

namespace quellix::sdl {

enum class WindowKey {
  kNone,          // the game's
  kFullscreen,    // Alt+Enter, F11
  kScreenshot,    // F12
  kPause,         // Pause
  kIntegerScale,  // F9: whole multiples only, and back
};

WindowKey window_key(SDL_Scancode scancode, Uint16 modifiers);

// Alt+Enter and F11 switch the window to fullscreen and back; the game never sees them (and they
// work even while the window waits for a key to close).
bool toggles_fullscreen(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace quellix::sdl
