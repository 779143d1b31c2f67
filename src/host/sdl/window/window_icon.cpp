#include "window_icon.h"

#include <cstdint>

namespace quellix::sdl {

namespace {

// Written at build time by mkassets from the game's own art.
constexpr std::uint32_t kIcon[] = {
#include "window_icon.inc"
};
constexpr int kGrid = 16;
static_assert(sizeof kIcon / sizeof kIcon[0] == kGrid * kGrid);
// Window managers show an icon of 32 to 64 pixels; 64 scales down well to any of them.
constexpr int kScale = 4;

}  // namespace

void set_window_icon(SDL_Window* window) {
  constexpr int size = kGrid * kScale;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // the window works without one
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                 y * icon->pitch);
    for (int x = 0; x < size; ++x) row[x] = 0xff000000u | kIcon[(y / kScale) * kGrid + x / kScale];
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace quellix::sdl
