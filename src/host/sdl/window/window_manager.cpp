/*
 * Looks for a window manager's mark on the X root window. Wherever X11 is not in use or cannot be
 * asked, the answer is true.
 */
#include "window_manager.h"

#include <SDL_syswm.h>

namespace quellix::sdl {

bool has_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUELLIX_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL needs the version filled in before the call below.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop's conventions names a window of its own here.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The name is only looked up, not created; None means no client has ever used it.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        AnyPropertyType, &type, &format, &items, &after, &data);
  // A missing property also returns Success, but with no items.
  const bool found = status == Success && data && items > 0;
  if (data) XFree(data);
  return found;
#else
  static_cast<void>(window);
  return true;
#endif
}

}  // namespace quellix::sdl
