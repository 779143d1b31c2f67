// The window's changed rectangles sent to an X server without waiting for it.
//
// SDL sends the window surface through shared memory and then waits for the server to answer
// (XSync), so that it may write the surface again: each present is a sleep and a wake-up of its
// own, sixty a second on top of the game's hundred frame waits. Here the picture is drawn into a
// shared-memory segment of the program's own, which the server reads itself when it is asked to
// put a rectangle of it on the window; the program goes on at once. Where the server cannot share
// memory with the program (it runs on another machine, or in another system's namespaces) the
// pixels travel in plain image requests instead; for a frame of this game, a few hundred changed
// pixels, that copy still costs less than SDL's round trip did.
//
// Nothing waits for the server to have read a rectangle before the program draws there again.
// When it has not (it would have to lag behind by a whole frame), the window shows for that
// moment a part of the newer picture early; every pixel drawn is in a rectangle sent after it,
// so what the window shows is always made good by the next present.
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

  // A surface of width x height (32-bit XRGB) in memory the server shares, to draw the window's
  // picture on instead of the window surface; made anew, with fresh true and nothing in it,
  // when the size changed or there was none. nullptr where memory cannot be shared.
  SDL_Surface* shared_surface(int width, int height, bool& fresh);

  // Sends these rectangles of surface (the shared surface, or the window surface) to the window;
  // false, and nothing sent, when the surface is not one this can send.
  bool put(SDL_Surface* surface, const SDL_Rect* rects, int count);

 private:
  struct X;
  explicit X11Present(std::unique_ptr<X> x);
  void drop_shared();
  std::unique_ptr<X> x_;
};

}  // namespace quellix::sdl
