#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quellix::testing {

namespace {
Display* as_display(void* d) { return static_cast<Display*>(d); }
}  // namespace

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
  if (display_) XCloseDisplay(as_display(display_));
}

XPicture XScreen::picture() {
  XPicture p;
  Display* d = as_display(display_);
  XWindowAttributes root;
  if (!d || !XGetWindowAttributes(d, DefaultRootWindow(d), &root)) return p;
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(root.width),
                            static_cast<unsigned>(root.height), AllPlanes, ZPixmap);
  if (!image) return p;
  p.width = root.width;
  p.height = root.height;
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
            static_cast<std::size_t>(x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return p;
}

XWindowPlace XScreen::window(const std::string& prefix) {
  XWindowPlace found;
  Display* d = as_display(display_);
  if (!d) return found;
  XSync(d, False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count && !found.found; ++i) {
    char* name = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, children[i], &name) && name && std::string(name).rfind(prefix, 0) == 0 &&
        XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
      found = {true, a.x, a.y, a.width, a.height, name};
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace quellix::testing
