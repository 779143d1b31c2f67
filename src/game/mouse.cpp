#include "mouse.h"

namespace quellix {

HIIRI hiiri;
std::int16_t hiirix;
std::int16_t hiiriy;
REGS r;

void H_lue() {
  r.x.ax = 3;
  int86(0x33, &r, &r);
  hiiri.n[0].nyt = (r.x.bx & 1) ? 1 : 0;
  hiiri.n[1].nyt = (r.x.bx & 2) ? 1 : 0;
  hiiri.n[2].nyt = (r.x.bx & 4) ? 1 : 0;
  // Two driver units per screen pixel across.
  hiirix = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.x.cx) >> 1);
  hiiriy = static_cast<std::int16_t>(r.x.dx);
}

}  // namespace quellix
