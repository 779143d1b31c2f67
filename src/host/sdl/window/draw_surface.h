// The surface the picture is drawn on. The scaler writes 32-bit XRGB pixels; a window surface
// of another format (16 or 24 bits, another order) gets them through a staging surface of that
// format, which a blit converts.
#pragma once

#include <SDL.h>

#include <string>

namespace quellix::sdl {

// Makes a width x height XRGB surface; nullptr when it cannot (SDL_GetError says why).
using MakeStaging = SDL_Surface* (*)(int width, int height);
SDL_Surface* make_xrgb_surface(int width, int height);

// Where the pixels for window go: window itself when it is XRGB, else staging, (re)made at
// window's size when it has none of that size. nullptr, with the reason in error, when a staging
// surface is needed and cannot be had: then nothing may be drawn.
SDL_Surface* draw_surface(SDL_Surface* window, SDL_Surface*& staging, std::string& error,
                          MakeStaging make = make_xrgb_surface);

}  // namespace quellix::sdl
