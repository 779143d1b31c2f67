// Whether the X server has sent the window anything, asked without asking the server.
//
// SDL learns of input only when it is asked for events, and asking costs six system calls on X11
// (reads that find nothing, and looks at the connection) even when nothing came. Play asks once
// a frame, a hundred times a second, almost always for nothing. Everything the server sends
// arrives on the connection's socket or, when Xlib read it meanwhile (while it flushed a
// present, or waited for an answer), already lies in Xlib's queue: one look at each tells
// whether SDL would find anything there.
#pragma once

#include <SDL.h>

#include <memory>

namespace quellix::sdl {

class X11InputWatch {
 public:
  // nullptr where the window is not on an X server (then SDL is asked every time).
  static std::unique_ptr<X11InputWatch> attach(SDL_Window* window);
  ~X11InputWatch();
  X11InputWatch(const X11InputWatch&) = delete;
  X11InputWatch& operator=(const X11InputWatch&) = delete;

  // True when an event waits in Xlib's queue or on the socket, or the socket cannot be looked
  // at; false only when SDL would read nothing from the server now.
  bool input_waiting() const;

 private:
  struct X;
  explicit X11InputWatch(std::unique_ptr<X> x);
  std::unique_ptr<X> x_;
};

}  // namespace quellix::sdl
