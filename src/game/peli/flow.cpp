// The spine: the game-flow state, the frame loop and the per-frame key dispatch.
#include "game.h"
#include "peli.h"

namespace quellix {

std::uint8_t lopetus;
std::int16_t valikko;
std::uint8_t rajaus;
std::uint8_t ab;

std::int16_t palloja;
std::int16_t life;
std::int16_t life2;
std::uint8_t click;
std::uint32_t score;
double alue;

time t;
std::int16_t ase;
std::int16_t asa;
std::int16_t umi;
std::int16_t use;
std::int16_t usa;

char sana[20];
std::int16_t i;
std::int16_t j;
double laskuri;

void main() {
  alusta();
  do {
    move_stars();
    move_balls();
    if (rajaus == 1) draw_line();
    check_mouse();
    check_keys();
    tekstit();
    // deliberate: quit in the menu ends the loop only here, after the level skip and tekstit.
  } while (lopetus != 1);

  for (auto& buffer : kuva) {
    delete[] buffer;
    buffer = nullptr;
  }
  setvect(9, vanha_i9);
  textmode(3);
  clrscr();
}

void check_keys() {
  // deliberate: the game's keyboard routine is installed again every frame; it changes nothing.
  setvect(9, uusi_i9);
  if (napit[kEsc] == 1) menu();
  // The level-skip key: never mentioned on screen, and it acts in every frame it is held.
  if (napit[kKey1] == 1) {
    delay(200);
    next_lev();
    // deliberate: a skipped level gives 10 lives and 10 bonus lives.
    life = 10;
    life2 = 10;
  }
}

}  // namespace quellix
