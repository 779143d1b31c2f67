#include "x11_present.h"

#include <SDL_syswm.h>
#include <sys/socket.h>

#include <cstdint>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)
#include <X11/Xutil.h>
#endif

namespace quellix::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)

struct X11Present::X {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
};

std::unique_ptr<X11Present> X11Present::attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<X>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
  Visual* visual = attributes.visual;
  // The surface is 32-bit XRGB in the machine's own byte order; a true-colour visual of 24 bits
  // with the same masks takes it as it is.
  if (!visual || attributes.depth != 24 || visual->red_mask != 0xff0000 ||
      visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
    return nullptr;
  x->visual = visual;
  x->depth = attributes.depth;
  // With 31 balls a present is some 60 KB of requests, and the server reads it as it draws:
  // with the socket's usual room the program found it full about forty times a second and
  // slept until the server caught up. A megabyte holds several presents. Where the system allows
  // less it gives what it allows; nothing depends on it but those sleeps.
  int room = 1 << 20;
  setsockopt(ConnectionNumber(x->display), SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  return std::unique_ptr<X11Present>(new X11Present(std::move(x)));
}

X11Present::X11Present(std::unique_ptr<X> x) : x_(std::move(x)) {}

X11Present::~X11Present() { XFreeGC(x_->display, x_->gc); }

bool X11Present::put(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w <= 0 ||
      surface->h <= 0)
    return false;
  // An image over the surface's own pixels, made anew each time: the surface is another one
  // after every resize.
  XImage* image =
      XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0,
                   static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                   static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (!image) return false;
  // The pixels are words in this machine's order; Xlib turns them round for a server of the
  // other.
  const std::uint32_t one = 1;
  image->byte_order = *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > surface->w ||
        r.y + r.h > surface->h)
      continue;
    XPutImage(x_->display, x_->window, x_->gc, image, r.x, r.y, r.x, r.y,
              static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  // The requests hold copies of the pixels: the surface may be drawn on again at once.
  XFlush(x_->display);
  image->data = nullptr;  // the surface's, not the image's to free
  XDestroyImage(image);
  return true;
}

#else

struct X11Present::X {};

std::unique_ptr<X11Present> X11Present::attach(SDL_Window*) { return nullptr; }
X11Present::X11Present(std::unique_ptr<X> x) : x_(std::move(x)) {}
X11Present::~X11Present() = default;
bool X11Present::put(SDL_Surface*, const SDL_Rect*, int) { return false; }

#endif

}  // namespace quellix::sdl
