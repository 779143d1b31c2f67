// Setting up a level: fresh clock, one ball more, an empty walled field.
#include <algorithm>
#include <cstring>

#include "peli.h"

namespace quellix {

void next_lev() {
  ab = 1;
  gettime(&t);
  ase = t.ti_sec;
  asa = t.ti_hund;
  umi = 1;
  use = 59;
  // deliberate: the tenths start at 10, and show so until the hundredths first change.
  usa = 10;
  // The ball table has room for 35. A level that would need more repeats the hardest one, so
  // the level-skip key can be held as long as anyone likes.
  palloja = static_cast<std::int16_t>(std::min<int>(palloja + 1, kBallSlots));

  // deliberate: the wall state is left alone: a wall still growing grows on in the new level.
  std::memset(kuva[1], 0, 64000);
  std::memset(kuva[2], 0, 64000);

  for (int o = 0; o < palloja; ++o) {
    pallox[o] = static_cast<std::int16_t>(random(3200));
    palloy[o] = static_cast<std::int16_t>(random(2000));
    if (pallox[o] < 200 || pallox[o] > 3000) pallox[o] = 2000;
    if (palloy[o] < 200 || palloy[o] > 1800) palloy[o] = 1000;
    int d = random(10);
    pxs[o] = static_cast<std::int16_t>(d >= 5 ? random(6) + 4 : -(random(6) + 4));
    d = random(10);
    // deliberate: d <= 5 here, d >= 5 above: six in ten balls start downwards, five in ten right.
    pys[o] = static_cast<std::int16_t>(d <= 5 ? random(6) + 4 : -(random(6) + 4));
  }

  line(0, 0, 319, 0, colour_wall, 1);
  line(0, 0, 0, 199, colour_wall, 1);
  line(0, 199, 319, 199, colour_wall, 1);
  line(319, 199, 319, 0, colour_wall, 1);
  alue = 0.0;
  esiin(0, 0, 0, 0, 319, 200, 1, kScreen);
}

}  // namespace quellix
