/*
 * Maps a pressed key to a replay command, first by position and then, if the position means
 * nothing here, by the character on the key.
 */
#include "replay_keys.h"

namespace quellix::sdl {

ReplayKey replay_key(SDL_Keycode key, SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_PAUSE:
      return ReplayKey::kPause;
    case SDL_SCANCODE_LEFT:
      return ReplayKey::kBack;
    case SDL_SCANCODE_RIGHT:
      return ReplayKey::kForward;
    case SDL_SCANCODE_HOME:
      return ReplayKey::kStart;
    case SDL_SCANCODE_END:
      return ReplayKey::kEnd;
    case SDL_SCANCODE_KP_PLUS:
      return ReplayKey::kFaster;
    case SDL_SCANCODE_KP_MINUS:
      return ReplayKey::kSlower;
    case SDL_SCANCODE_KP_PERIOD:
      return ReplayKey::kStep;
    default:
      break;
  }
  // On a German layout + sits at SDL_SCANCODE_RIGHTBRACKET, which the first switch passes over, so
  // SDLK_PLUS is what finds it here.
  switch (key) {
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return ReplayKey::kFaster;
    case SDLK_MINUS:
      return ReplayKey::kSlower;
    case SDLK_PERIOD:
      return ReplayKey::kStep;
    case SDLK_i:
      return ReplayKey::kInput;
    case SDLK_r:
      return ReplayKey::kAgain;
    default:
      return ReplayKey::kNone;
  }
}

}  // namespace quellix::sdl
