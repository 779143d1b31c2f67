/*
 * Picks the surface to draw on, keeping a staging surface in the caller's pointer between calls
 * for reuse.
 */
#include "draw_surface.h"

namespace quellix::sdl {

SDL_Surface* make_xrgb_surface(int width, int height) {
  return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
}

SDL_Surface* draw_surface(SDL_Surface* window, SDL_Surface*& staging, std::string& error,
                          MakeStaging make) {
  // A resize or a switch to XRGB makes the old staging surface useless; nulling the caller's
  // pointer keeps it from dangling.
  if (staging && (window->format->format == SDL_PIXELFORMAT_RGB888 || staging->w != window->w ||
                  staging->h != window->h)) {
    SDL_FreeSurface(staging);
    staging = nullptr;
  }
  if (window->format->format == SDL_PIXELFORMAT_RGB888) return window;
  if (!staging) staging = make(window->w, window->h);
  // staging stays null here, so the next call tries again; error is untouched on success.
  if (!staging)
    error = std::string("no ") + std::to_string(window->w) + "x" + std::to_string(window->h) +
            " picture to convert into the window's " +
            SDL_GetPixelFormatName(window->format->format) + " pixels: " + SDL_GetError();
  return staging;
}

}  // namespace quellix::sdl
