// SDL keys to the keys of a PC keyboard (pc_key.h).
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "pc_key.h"

namespace quellix::sdl {

// Letters follow the player's layout: the keycode of a-z picks the key that carries that letter
// on a US keyboard, so the key printed A types A on any layout. Every other key goes by its
// position (the scancode), which is what a PC keyboard reports.
common::PcKey pc_key(SDL_Keycode keycode, SDL_Scancode scancode);

}  // namespace quellix::sdl
