// What an X server shows: its screen as pixels and its top-level windows. Kept apart from the
// tests because Xlib's macros (None, Bool, Status...) collide with GoogleTest's names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellix::testing {

struct XPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

struct XWindowPlace {
  bool found = false;
  int x = 0;  // on the screen
  int y = 0;
  int width = 0;
  int height = 0;
  std::string title;
};

// A connection to the server named by $DISPLAY.
class XScreen {
 public:
  XScreen();
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  bool open() const { return display_ != nullptr; }
  // The whole screen as it is now.
  XPicture picture();
  // The first mapped top-level window whose title begins with prefix.
  XWindowPlace window(const std::string& prefix);
  // Opens a small window of the test's own in the corner and gives it the keyboard focus, as
  // a player switching to another program does; false when it could not.
  bool focus_elsewhere();
  // Gives the focus to the first window whose title begins with prefix.
  bool focus_window(const std::string& prefix);

 private:
  unsigned long find(const std::string& prefix);

  void* display_ = nullptr;
  unsigned long other_ = 0;  // the test's own window, once made
};

}  // namespace quellix::testing
