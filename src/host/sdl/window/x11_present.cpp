#include "x11_present.h"

#include <SDL_syswm.h>
#include <sys/socket.h>

#include <cstdint>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)
#include <X11/Xutil.h>
#if defined(QUELLIX_HAVE_XSHM)
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
#endif

namespace quellix::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)

struct X11Present::X {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  // The shared surface, while there is one.
  bool can_share = false;
  SDL_Surface* shared = nullptr;
#if defined(QUELLIX_HAVE_XSHM)
  XShmSegmentInfo segment{};
  XImage* shared_image = nullptr;
#endif
};

namespace {

#if defined(QUELLIX_HAVE_XSHM)
// Whether the server refused the segment: it says so in an error, not in an answer.
bool refused = false;
int note_refusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}
#endif

}  // namespace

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
  // With 31 balls a present by image requests is some 60 KB, and the server reads it as it
  // draws: with the socket's usual room the program found it full about forty times a second
  // and slept until the server caught up. A megabyte holds several presents. Where the system
  // allows less it gives what it allows; nothing depends on it but those sleeps.
  int room = 1 << 20;
  setsockopt(ConnectionNumber(x->display), SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
#if defined(QUELLIX_HAVE_XSHM)
  x->can_share = XShmQueryExtension(x->display);
#endif
  return std::unique_ptr<X11Present>(new X11Present(std::move(x)));
}

X11Present::X11Present(std::unique_ptr<X> x) : x_(std::move(x)) {}

X11Present::~X11Present() {
  drop_shared();
  XFreeGC(x_->display, x_->gc);
}

void X11Present::drop_shared() {
  if (!x_->shared) return;
  SDL_FreeSurface(x_->shared);
  x_->shared = nullptr;
#if defined(QUELLIX_HAVE_XSHM)
  // The server lets go of the segment after the rectangles asked of it before; the segment
  // itself goes when both sides have let go.
  XShmDetach(x_->display, &x_->segment);
  XFlush(x_->display);
  x_->shared_image->data = nullptr;  // the segment's, not the image's to free
  XDestroyImage(x_->shared_image);
  x_->shared_image = nullptr;
  shmdt(x_->segment.shmaddr);
  x_->segment = {};
#endif
}

SDL_Surface* X11Present::shared_surface(int width, int height, bool& fresh) {
  fresh = false;
  if (x_->shared && x_->shared->w == width && x_->shared->h == height) return x_->shared;
  drop_shared();
  if (!x_->can_share || width <= 0 || height <= 0) return nullptr;
#if defined(QUELLIX_HAVE_XSHM)
  XShmSegmentInfo& segment = x_->segment;
  XImage* image =
      XShmCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, nullptr,
                      &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return nullptr;
  const auto bytes =
      static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
  const auto give_up = [&] {
    image->data = nullptr;
    XDestroyImage(image);
    segment = {};
    return nullptr;
  };
  if (image->bits_per_pixel != 32) {
    x_->can_share = false;
    return give_up();
  }
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) return give_up();
  void* at = shmat(segment.shmid, nullptr, 0);
  // Marked for removal at once: it goes when the program and the server have let go, whatever
  // way the program ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (at == reinterpret_cast<void*>(-1)) return give_up();
  segment.shmaddr = image->data = static_cast<char*>(at);
  segment.readOnly = False;
  // The one wait for the server, once a window size: whether it could attach the segment (it
  // cannot where it does not share the program's memory), which only an error would say.
  refused = false;
  XErrorHandler before = XSetErrorHandler(note_refusal);
  const bool attached = XShmAttach(x_->display, &segment) && (XSync(x_->display, False), !refused);
  XSetErrorHandler(before);
  if (!attached) {
    shmdt(at);
    x_->can_share = false;  // it will not be able to next time either
    return give_up();
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      at, width, height, 32, image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
  if (!surface) {
    XShmDetach(x_->display, &segment);
    shmdt(at);
    return give_up();
  }
  x_->shared = surface;
  x_->shared_image = image;
  fresh = true;
  return surface;
#else
  return nullptr;
#endif
}

bool X11Present::put(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w <= 0 ||
      surface->h <= 0)
    return false;
  const auto inside = [&](const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= surface->w &&
           r.y + r.h <= surface->h;
  };
#if defined(QUELLIX_HAVE_XSHM)
  if (surface == x_->shared) {
    // Each request names a rectangle of the segment; the pixels stay where they are.
    for (int i = 0; i < count; ++i) {
      const SDL_Rect& r = rects[i];
      if (!inside(r)) continue;
      XShmPutImage(x_->display, x_->window, x_->gc, x_->shared_image, r.x, r.y, r.x, r.y,
                   static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    }
    XFlush(x_->display);
    return true;
  }
#endif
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
    if (!inside(r)) continue;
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
void X11Present::drop_shared() {}
SDL_Surface* X11Present::shared_surface(int, int, bool& fresh) {
  fresh = false;
  return nullptr;
}
bool X11Present::put(SDL_Surface*, const SDL_Rect*, int) { return false; }

#endif

}  // namespace quellix::sdl
