// The keys the PC was told are down, by SDL scancode (see held_keys.h).
#pragma once

#include "held_keys.h"
#include "keymap.h"

namespace quellix::sdl {

using Keyboard = keys::HeldKeys;

}  // namespace quellix::sdl
