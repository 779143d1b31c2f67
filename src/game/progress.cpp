#include "progress.h"

#include "peli.h"

namespace quellix {

Progress progress() {
  Progress p;
  p.score = score;
  p.level = palloja - 1;
  // A message box is up (valikko 1) from the end of a level or of the game until the next level
  // is set up. The level-complete box is the one with the area at 75 percent or more, which the
  // status line tests first; any other box is the game's end, by lives or by the clock.
  const bool clock_out = umi == 0 && use == 0 && usa == 0;
  p.game_over = valikko == 1 && alue < 75.0 && (life <= 0 || clock_out);
  return p;
}

}  // namespace quellix
