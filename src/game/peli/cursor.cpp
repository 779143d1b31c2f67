// The game's own mouse cursor, and the two play clicks.
#include "peli.h"

namespace quellix {

std::uint8_t asento;
std::int16_t vhiiri;
std::int16_t ohiiri;
std::int16_t old_hiirix;
std::int16_t old_hiiriy;

namespace {

// A corner of the cursor square must be free in the playfield map for a wall to start. The
// square reaches 4 rows below the field when the cursor sits at the bottom edge; the map has
// nothing there, so those pixels count as solid. Nor is there anything right of column 319: read
// by offset, a corner there would be a free pixel at the start of the next row, and a cursor at
// x = 317 or 318 would start a wall whose origin lies on the border itself, which a ball touching
// that wall would then tear open. So every wall starts inside the border.
bool corner_free(int x, int y) {
  const int at = y * 320 + x;
  return x < 320 && at < 64000 && kuva[1][at] == colour_free;
}

}  // namespace

void start_wall() {
  // deliberate: every wall started counts for the bonus, also one a ball breaks.
  ++click;
  rajaus = 1;
  raja_x = static_cast<std::int16_t>(hiirix + 2);
  raja_y = static_cast<std::int16_t>(hiiriy + 2);
  raja_a = asento;
  raja1 = 1;
  raja2 = 1;
  const auto at = static_cast<std::uint16_t>(raja_y * 320 + raja_x);
  kuva[1][at] = colour_growing;
  pixel[at] = colour_growing;
}

void check_mouse() {
  old_hiirix = hiirix;
  old_hiiriy = hiiriy;
  // Keep the playfield under the cursor in the sheet's scratch corner before anything changes.
  esiin(314, 195, old_hiirix, old_hiiriy, old_hiirix + 5, old_hiiriy + 5, 1, 0);
  H_lue();

  if (valikko == 0) {
    if (hiiri.n[0].nyt == 1) {
      if (vhiiri == 0) {
        if (rajaus == 0 && corner_free(hiirix, hiiriy) && corner_free(hiirix + 4, hiiriy) &&
            corner_free(hiirix + 4, hiiriy + 4) && corner_free(hiirix, hiiriy + 4)) {
          start_wall();
        }
        vhiiri = 1;
      }
    } else {
      vhiiri = 0;
    }
    if (hiiri.n[1].nyt == 1) {
      if (ohiiri == 0) {
        asento = asento == 0 ? 5 : 0;
        ohiiri = 1;
      }
    } else {
      ohiiri = 0;
    }
  }

  if (hiirix != old_hiirix || hiiriy != old_hiiriy || hiiri.n[1].nyt == 1 || hiiri.n[0].nyt == 1 ||
      ab == 1) {
    ab = 0;
    // deliberate: the erase paints the map, not what was shown: a ball or star under it goes.
    esiin(old_hiirix, old_hiiriy, 314, 195, 319, 200, 0, kScreen);
  }

  if (valikko == 2) {
    esiin(hiirix, hiiriy, 10, 0, 15, 5, 0, kScreen);
  } else {
    // deliberate: the direction's value (0 or 5) is also its cursor's column on the sprite sheet.
    esiin(hiirix, hiiriy, asento, 0, asento + 4, 5, 0, kScreen);
  }
}

}  // namespace quellix
