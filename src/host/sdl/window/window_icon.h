// The window's icon: the same picture as the desktop's menu entry, compiled in, so that the
// window has it wherever the program was installed.
#pragma once

#include <SDL.h>

namespace quellix::sdl {

void set_window_icon(SDL_Window* window);

}  // namespace quellix::sdl
