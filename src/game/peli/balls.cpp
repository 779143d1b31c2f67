// The balls: erase, move, bounce off anything solid in the playfield map, draw.
#include "peli.h"

namespace quellix {

std::int16_t pallox[kBallSlots];
std::int16_t palloy[kBallSlots];
std::int16_t pxs[kBallSlots];
std::int16_t pys[kBallSlots];
std::int16_t turha;
std::int16_t turha2;

namespace {

// A probe reads the playfield map. A solid pixel turns the ball on that axis and takes it back
// by the step it just made; a growing wall also costs a life. Always inlined: a ball is probed
// sixteen times a frame, and as a call of its own each probe cost more than its work.
[[gnu::always_inline]] inline void probe(int o, int x, int y, bool horizontal) {
  const unsigned char v = kuva[1][static_cast<std::uint16_t>(y * 320 + x)];
  if (v == colour_free) return;
  // deliberate: every probe that finds the growing wall is a hit of its own, several in one frame.
  if (v == colour_growing) hit();
  // deliberate: two solid probes on one axis turn the ball twice, so it goes on the way it went.
  if (horizontal) {
    pxs[o] = static_cast<std::int16_t>(-pxs[o]);
    pallox[o] = static_cast<std::int16_t>(pallox[o] + pxs[o]);
  } else {
    pys[o] = static_cast<std::int16_t>(-pys[o]);
    palloy[o] = static_cast<std::int16_t>(palloy[o] + pys[o]);
  }
}

}  // namespace

void move_balls() {
  for (int o = 0; o < palloja; ++o) {
    int x = pallox[o] / 10;
    int y = palloy[o] / 10;
    esiin(x, y, x, y, x + 5, y + 5, 1, kScreen);

    pallox[o] = static_cast<std::int16_t>(pallox[o] + pxs[o]);
    palloy[o] = static_cast<std::int16_t>(palloy[o] + pys[o]);

    // deliberate: a ball is probed along its top row and left column only.
    // The nearest pixels come last, and the position is read afresh before every probe because
    // the one before may have moved the ball back.
    for (int hh = 1; hh <= 4; ++hh) {
      probe(o, pallox[o] / 10 + 3 - hh, palloy[o] / 10, true);
      probe(o, pallox[o] / 10, palloy[o] / 10 + 3 - hh, false);
      probe(o, pallox[o] / 10 + hh, palloy[o] / 10, true);
      probe(o, pallox[o] / 10, palloy[o] / 10 + hh, false);
    }

    x = pallox[o] / 10;
    y = palloy[o] / 10;
    esiin(x, y, 5 * turha2, 87, 5 * turha2 + 4, 92, 0, kScreen);
  }

  ++turha;
  if (turha % 10 == 0 && turha <= 60) ++turha2;
  if (turha > 60) {
    turha = 0;
    turha2 = 0;
  }
}

}  // namespace quellix
