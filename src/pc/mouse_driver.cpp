// The resident mouse driver, interrupt 0x33.
#include <algorithm>

#include "state.h"

namespace quellix::pc {

using detail::machine;

void set_mouse(std::uint16_t buttons, int x, int y) {
  const auto b = static_cast<std::uint16_t>(buttons & 7);
  const auto cx = static_cast<std::uint16_t>(std::clamp(x, 0, 639));
  const auto cy = static_cast<std::uint16_t>(std::clamp(y, 0, 199));
  if (machine().tap && !machine().tap->mouse(b, cx, cy)) return;
  machine().mouse_buttons = b;
  machine().mouse_x = cx;
  machine().mouse_y = cy;
}

int int86(int intno, REGS* in, REGS* out) {
  detail::poll_host();
  REGS result = *in;
  if (intno == 0x33 && in->x.ax == 3) {
    // Function 3: position and button status. In mode 19 the driver's horizontal range is
    // 0..639, two units per screen pixel.
    result.x.bx = machine().mouse_buttons;
    result.x.cx = machine().mouse_x;
    result.x.dx = machine().mouse_y;
  }
  *out = result;
  return result.x.ax;
}

}  // namespace quellix::pc
