// Whether a window manager looks after the window. SDL asks the window manager for fullscreen;
// on a bare X server (a kiosk, a session started without one) nobody answers, SDL draws for a
// window the size of the display while the window stays as it was, and the picture is cropped.
// There the window is made to cover the display by hand instead.
#pragma once

#include <SDL.h>

namespace quellix::sdl {

// True unless the window is on an X server on which no window manager has announced itself
// (elsewhere the system's own window handling does fullscreen).
bool has_window_manager(SDL_Window* window);

}  // namespace quellix::sdl
