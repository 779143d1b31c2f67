// The keys of a replay in the window: by place for the arrows, Home, End and Space, by what the
// key says for + - . I R, so that a keyboard with + elsewhere still has it.
#include <gtest/gtest.h>

#include "replay_keys.h"

namespace quellix::sdl {
namespace {

TEST(ReplayKeys, EachKeyHasItsCommand) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    ReplayKey command;
  };
  for (const Case& c : {
           Case{SDLK_SPACE, SDL_SCANCODE_SPACE, ReplayKey::kPause},
           Case{SDLK_PAUSE, SDL_SCANCODE_PAUSE, ReplayKey::kPause},
           Case{SDLK_LEFT, SDL_SCANCODE_LEFT, ReplayKey::kBack},
           Case{SDLK_RIGHT, SDL_SCANCODE_RIGHT, ReplayKey::kForward},
           Case{SDLK_HOME, SDL_SCANCODE_HOME, ReplayKey::kStart},
           Case{SDLK_END, SDL_SCANCODE_END, ReplayKey::kEnd},
           Case{SDLK_EQUALS, SDL_SCANCODE_EQUALS, ReplayKey::kFaster},
           // A German keyboard's + is where the US one has ]
           Case{SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, ReplayKey::kFaster},
           Case{SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, ReplayKey::kFaster},
           Case{SDLK_MINUS, SDL_SCANCODE_MINUS, ReplayKey::kSlower},
           Case{SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, ReplayKey::kSlower},
           Case{SDLK_PERIOD, SDL_SCANCODE_PERIOD, ReplayKey::kStep},
           Case{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, ReplayKey::kStep},
           Case{SDLK_i, SDL_SCANCODE_I, ReplayKey::kInput},
           Case{SDLK_r, SDL_SCANCODE_R, ReplayKey::kAgain},
           Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, ReplayKey::kNone},
           Case{SDLK_1, SDL_SCANCODE_1, ReplayKey::kNone},
           Case{SDLK_RETURN, SDL_SCANCODE_RETURN, ReplayKey::kNone},
       }) {
    EXPECT_EQ(replay_key(c.key, c.scancode), c.command) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(ReplayKeys, ShiftMakesASkipThirtySeconds) {
  EXPECT_EQ(skip_us(KMOD_NONE), 5000000);
  EXPECT_EQ(skip_us(KMOD_LSHIFT), 30000000);
  EXPECT_EQ(skip_us(KMOD_RSHIFT | KMOD_NUM), 30000000);
  EXPECT_EQ(skip_us(KMOD_CTRL), 5000000);
}

}  // namespace
}  // namespace quellix::sdl
