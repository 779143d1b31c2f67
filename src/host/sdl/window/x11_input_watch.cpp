#include "x11_input_watch.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace quellix::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)

struct X11InputWatch::X {
  Display* display = nullptr;
};

std::unique_ptr<X11InputWatch> X11InputWatch::attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<X>();
  x->display = info.info.x11.display;
  return std::unique_ptr<X11InputWatch>(new X11InputWatch(std::move(x)));
}

bool X11InputWatch::input_waiting() const {
  // What Xlib has read already: no system call.
  if (XEventsQueued(x_->display, QueuedAlready) > 0) return true;
  pollfd socket{ConnectionNumber(x_->display), POLLIN, 0};
  // An error (or a closed connection) is SDL's to find out about.
  return poll(&socket, 1, 0) != 0;
}

#else

struct X11InputWatch::X {};

std::unique_ptr<X11InputWatch> X11InputWatch::attach(SDL_Window*) { return nullptr; }
bool X11InputWatch::input_waiting() const { return true; }

#endif

X11InputWatch::X11InputWatch(std::unique_ptr<X> x) : x_(std::move(x)) {}
X11InputWatch::~X11InputWatch() = default;

}  // namespace quellix::sdl
