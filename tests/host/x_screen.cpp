/*
 * Talks to an X server through Xlib to copy the screen's pixels, look up top-level windows by
 * title and move the keyboard focus. One connection, opened by the constructor, serves every call;
 * without it the calls return an empty picture, a place not found, or false. Both title lookups go
 * through find, and requests that change something are followed by XSync so the server has handled
 * them before the caller goes on.
 */
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quellix::testing {

namespace {
Display* as_display(void* d) { return static_cast<Display*>(d); }
}  // namespace

// A null name makes Xlib use $DISPLAY; on failure display_ stays null.
XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
  // Closing the connection also destroys the window focus_elsewhere made.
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
  // Rows are packed without padding: on a screen 640 wide, pixel (3, 2) goes to index 2 * 640 + 3
  // = 1283.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
            static_cast<std::size_t>(x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return p;
}

bool XScreen::focus_elsewhere() {
  Display* d = as_display(display_);
  if (!d) return false;
  if (!other_) {
    other_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(d, other_);
    XSync(d, False);
    // The server gives focus only to a window it shows.
    for (int tries = 0; tries < 100; ++tries) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, other_, &a) && a.map_state == IsViewable) break;
      XSync(d, False);
    }
  }
  // Focusing a window that is not viewable is an X error, hence the wait above. Later calls reuse
  // the same window.
  XSetInputFocus(d, other_, RevertToParent, CurrentTime);
  XSync(d, False);
  return true;
}

bool XScreen::focus_window(const std::string& prefix) {
  Display* d = as_display(display_);
  const Window w = find(prefix);
  if (!d || !w) return false;
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  return true;
}

unsigned long XScreen::find(const std::string& prefix) {
  Display* d = as_display(display_);
  if (!d) return 0;
  XSync(d, False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes a;
    // rfind with position 0 matches only at the title's start. Unmapped windows are passed over,
    // as they cannot take the focus.
    if (XFetchName(d, children[i], &name) && name && std::string(name).rfind(prefix, 0) == 0 &&
        XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

XWindowPlace XScreen::window(const std::string& prefix) {
  XWindowPlace found;
  Display* d = as_display(display_);
  const Window w = find(prefix);
  XWindowAttributes a;
  char* name = nullptr;
  // A nonzero w means the display is open, since find returns 0 without one.
  if (!w || !XGetWindowAttributes(d, w, &a) || !XFetchName(d, w, &name) || !name) return found;
  // The window is a child of the root, so its x and y are already screen coordinates.
  found = {true, a.x, a.y, a.width, a.height, name};
  XFree(name);
  return found;
}

}  // namespace quellix::testing
