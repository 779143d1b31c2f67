// A ball touched the wall under construction.
#include "peli.h"

namespace quellix {

void hit() {
  // deliberate: while a message box is shown a touch costs nothing; the ball still bounces.
  if (valikko == 1) return;
  setpalette(0, 255, 255, 255);
  delay(100);

  // deliberate: a bonus life spares the wall, which grows on; only a life lost takes it away.
  if (life2 <= 0 && rajaus == 1) {
    if (raja1 > 1000) raja1 = static_cast<std::int16_t>(raja1 - arm_done);
    if (raja2 > 1000) raja2 = static_cast<std::int16_t>(raja2 - arm_done);
    // The built part of both arms and the origin; the blocking pixels of finished arms belong
    // to whatever blocked them.
    for (int d = -raja1 + 1; d <= raja2 - 1; ++d) {
      const int x = raja_a == 0 ? raja_x : raja_x + d;
      const int y = raja_a == 0 ? raja_y + d : raja_y;
      const auto at = static_cast<std::uint16_t>(y * 320 + x);
      kuva[1][at] = colour_free;
      pixel[at] = colour_free;
    }
    rajaus = 0;
  }

  // deliberate: black, not the palette file's colour 0: the flash always ends on black.
  setpalette(0, 0, 0, 0);
  if (life2 > 0) {
    --life2;
  } else {
    --life;
  }
  esiin(1, 8, 1, 8, 100, 15, 1, kScreen);
}

}  // namespace quellix
