// The game's own keyboard routine: it keeps the key table and passes nothing on, so keys never
// pile up in the system's buffer and no system key combination acts while the game runs.
#include "peli.h"

namespace quellix {

unsigned char napit[128];
isr vanha_i9;

void uusi_i9() {
  const unsigned char code = inportb(0x60);
  // deliberate: a prefix byte is taken as a release, and the key after it as the plain key.
  // Prefix bytes (0xE0, 0xE1) and the keyboard's answers have bit 7 set and so count as
  // releases of keys that do not exist.
  if (code < 0x80) {
    napit[code] = 1;
  } else {
    napit[code & 0x7F] = 0;
  }
  outportb(0x20, 0x20);
}

}  // namespace quellix
