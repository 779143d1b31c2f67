// I/O ports: the keyboard controller's data port, the interrupt controller and the VGA DAC.
#include "state.h"

namespace quellix::pc {

using detail::machine;

unsigned char inportb(unsigned port) {
  if (port == 0x60) return machine().port60;
  return 0xFF;
}

void outportb(unsigned port, unsigned char value) {
  switch (port) {
    case 0x20:
      if (value == 0x20) ++machine().eoi;
      break;
    case 0x3C8:
      machine().dac_index = value;
      machine().dac_component = 0;
      break;
    case 0x3C9:
      machine().dac[static_cast<std::size_t>(machine().dac_index * 3 + machine().dac_component)] =
          value & 0x3F;
      if (++machine().dac_component == 3) {
        machine().dac_component = 0;
        machine().dac_index = (machine().dac_index + 1) & 0xFF;
      }
      break;
    default:
      break;
  }
}

}  // namespace quellix::pc
