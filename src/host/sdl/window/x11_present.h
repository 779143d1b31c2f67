// The window surface's changed rectangles sent to an X server without waiting for it.
//
// SDL sends the window surface through shared memory and then waits for the server to answer
// (XSync), so that it may write the surface again: each present is a sleep and a wake-up of its
// own, sixty a second on top of the game's hundred frame waits. Sent as plain image requests the
// pixels travel in the request itself, and the program goes on at once; for a frame of this game,
// a few hundred changed pixels, the copy costs less than the round trip did.
#pragma once

#include <SDL.h>

#include <memory>

namespace quellix::sdl {

class X11Present {
 public:
  // nullptr where the window is not on an X server, or its surface's pixels are not laid out as
  // the window's visual takes them (then SDL presents, as everywhere else).
  static std::unique_ptr<X11Present> attach(SDL_Window* window);
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Sends these rectangles of surface (the window surface) to the window; false, and nothing
  // sent, when the surface is not one this can send.
  bool put(SDL_Surface* surface, const SDL_Rect* rects, int count);

 private:
  struct X;
  explicit X11Present(std::unique_ptr<X> x);
  std::unique_ptr<X> x_;
};

}  // namespace quellix::sdl
