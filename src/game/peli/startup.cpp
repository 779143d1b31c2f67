// Start-up: graphics mode, pictures, the title screen with its demo, and the first level.
#include "peli.h"

namespace quellix {

namespace {

struct TitleLine {
  int x, y;
  const char* words;
};

constexpr TitleLine kTitle[] = {
    {120, 10, "    Quellix"},
    {117, 17, "------------------"},
    {117, 24, "by Ansel Mirrow"},
    {50, 40, "Use LEFT mouse button to activate wall,"},
    {50, 47, "and RIGHT mouse button to switch direction."},
    {50, 60, "Press ESC to access the game menu."},
    {110, 100, "HAVE FUN!!! -Semo"},
    // deliberate: the font has no apostrophe: "don't" is drawn as "dont".
    {10, 130, "NOTE: This game requires a mouse. If you don't have a mouse,"},
    {10, 137, "I suggest you go to your local computer store and get one!!"},
    {70, 170, "(CLICK ANYTHING TO CONTINUE)"},
};

void place_stars() {
  for (j = 0; j < kStars; ++j) {
    starx[j] = random(320) + 1;
    stary[j] = random(200) + 1;
    starc[j] = random(10) + 220;
    if (star_pixel(j) == 0) star_pixel(j) = static_cast<unsigned char>(starc[j]);
  }
}

void title_loop() {
  while (lopetus == 0) {
    move_stars();
    move_balls();
    H_lue();
    setvect(9, uusi_i9);
    while (napit[kEsc] == 1) {
      lopetus = 1;
      setvect(9, uusi_i9);
      idle();
    }
    if (napit[kSpace] == 1 || napit[kEnter] == 1) lopetus = 1;
    while (hiiri.n[0].nyt == 1) {
      H_lue();
      lopetus = 1;
      idle();
    }
  }
}

}  // namespace

void alusta() {
  ab = 1;
  clrscr();
  textmode(19);
  write_stdout(
      "\nQuellix by Ansel Mirrow\nProgram will adjust your mouse, please \nmove it a little.");
  do {
    H_lue();
    idle();
  } while (hiiri.n[0].nyt == 1);
  // deliberate: through text mode and back into graphics: the notice is wiped before the title.
  textmode(3);
  textmode(19);

  usepalette("pics2.pcx");
  muistiin("pics2.pcx", 0);
  muistiin("pics2.pcx", 1);
  muistiin("pics2.pcx", 2);
  muistiin("bg2.pcx", 3);

  for (const TitleLine& l : kTitle) text(l.x, l.y, l.words, kScreen);

  randomize();
  // The star greys: the brighter the star, the faster it drifts.
  for (j = 0; j < 10; ++j) {
    const auto grey = static_cast<std::uint8_t>(5 + 3 * j);
    setpalette(static_cast<std::uint8_t>(220 + j), grey, grey, grey);
  }
  place_stars();

  palloja = 2;
  pallox[0] = 1300;
  palloy[0] = 120;
  pallox[1] = 1900;
  palloy[1] = 120;
  // deliberate: the title's two balls stand still, though they animate and probe like any ball.
  pxs[0] = pys[0] = pxs[1] = pys[1] = 0;

  vanha_i9 = getvect(9);
  title_loop();

  lopetus = 0;
  life = 2;
  life2 = 0;
  palloja = 1;
  next_lev();
  // deliberate: the table is read only once the title is left, and the desktop keeps a recording
  // only of a run that read it, so moving this read changes which runs are recorded.
  avaa("SCORE.DAT");
}

}  // namespace quellix
