// The keys of a replay in the window. While a replay plays, the player's keys never reach the
// game, so every key is free for watching it.
#pragma once

#include <SDL.h>

namespace quellix::sdl {

enum class ReplayKey {
  kNone,
  kPause,    // Space (and Pause)
  kBack,     // Left: 5 s back; with Shift 30 s
  kForward,  // Right: 5 s on; with Shift 30 s
  kFaster,   // + (= without Shift too, and the keypad's)
  kSlower,   // - (and the keypad's)
  kStep,     // . : one frame, paused
  kStart,    // Home
  kEnd,      // End
  kInput,    // I: the replayed input shown or not
  kAgain,    // R: from the start (at the end; Home does the same anywhere)
};

// The key by where it is (arrows, Home, Space) or by what it says (+, -, ., I, R), so that
// a keyboard that puts + elsewhere still has it.
ReplayKey replay_key(SDL_Keycode key, SDL_Scancode scancode);

// How far Left and Right skip.
inline constexpr long long kShortSkipUs = 5000000;
inline constexpr long long kLongSkipUs = 30000000;
inline long long skip_us(Uint16 modifiers) {
  return modifiers & KMOD_SHIFT ? kLongSkipUs : kShortSkipUs;
}

}  // namespace quellix::sdl
