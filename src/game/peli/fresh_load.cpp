// The program as DOS leaves it just loaded: every global zero but the screen pointer, no picture
// buffers. A host that runs the game a second time in the same process (a replay that goes back
// re-runs it from the start) needs it exactly so, or the second run would not be the first.
#include <cstring>

#include "game.h"
#include "peli.h"

namespace quellix {

namespace {

template <typename T>
void zero(T& value) {
  std::memset(&value, 0, sizeof value);
}

}  // namespace

void fresh_load() {
  // A run cut off in the middle leaves its buffers behind; the next one allocates its own.
  for (auto& buffer : kuva) {
    delete[] buffer;
    buffer = nullptr;
  }
  zero(w);
  zero(h);
  zero(paletti);
  pixel = pc::vga_ram;

  lopetus = 0;
  valikko = 0;
  rajaus = 0;
  ab = 0;
  palloja = 0;
  life = 0;
  life2 = 0;
  click = 0;
  score = 0;
  alue = 0.0;
  zero(t);
  ase = asa = umi = use = usa = 0;
  zero(sana);
  i = j = 0;
  laskuri = 0.0;

  zero(pallox);
  zero(palloy);
  zero(pxs);
  zero(pys);
  turha = turha2 = 0;
  raja_a = raja_x = raja_y = raja1 = raja2 = 0;
  asento = 0;
  vhiiri = ohiiri = old_hiirix = old_hiiriy = 0;
  zero(starx);
  zero(stary);
  zero(starc);

  mxx = 0;
  zero(napit);
  vanha_i9 = nullptr;
  zero(hi_name);
  zero(hi_score_1);
  zero(hi_score);

  zero(hiiri);
  hiirix = hiiriy = 0;
  zero(r);
}

}  // namespace quellix
