// The ESC menu, with its information and hi-score screens.
#include "peli.h"

namespace quellix {

namespace {

struct Item {
  int row_low, row_high;   // under the mouse when row_low < hiiriy < row_high
  int clear_y1, clear_y2;  // its area in the compose buffer
  int place_y;             // where its picture goes
  int sheet_y1, sheet_y2;  // its rows on the sprite sheet
};

constexpr Item kItems[5] = {
    {25, 45, 28, 44, 30, 121, 133},    // new game
    {45, 60, 44, 61, 46, 137, 150},    // the name plate
    {60, 75, 61, 77, 62, 153, 166},    // hi-scores
    {75, 90, 77, 94, 78, 169, 183},    // information
    {90, 105, 94, 111, 94, 185, 199},  // quit
};

constexpr int kNewGame = 1;
// The name plate lights up under the mouse and becomes the current item like the others, but it
// has no command: a click on it only highlights it.
constexpr int kNamePlate = 2;
constexpr int kHiScores = 3;
constexpr int kInformation = 4;
constexpr int kQuit = 5;
// The items from the top down, as kItems has them.
static_assert(kNewGame < kNamePlate && kNamePlate < kHiScores && kHiScores < kInformation &&
              kInformation < kQuit);

bool over(int item) {
  const Item& it = kItems[item - 1];
  return 15 < hiirix && hiirix < 105 && it.row_low < hiiriy && hiiriy < it.row_high;
}

bool left_on(int item) { return hiiri.n[0].nyt == 1 && over(item); }

void wait_release_esc() {
  while (napit[kEsc] == 1) {
    setvect(9, uusi_i9);
    idle();
  }
}

// The menu and its screens poll without any other pause, so each pass gives the time slice
// away: the player's machine sleeps instead of spinning while the game waits for the mouse.
void wait_release_left() {
  do {
    H_lue();
    idle();
  } while (hiiri.n[0].nyt == 1);
}

// Both screens keep the menu's screen in the compose buffer and show the background picture
// behind their text; closing them puts the screen back as it was.
void open_screen() {
  wait_release_left();
  screen_to(2);
  esiin(0, 0, 0, 0, 319, 200, 3, kScreen);
}

void wait_to_close(bool keys_close) {
  do {
    setvect(9, uusi_i9);
    H_lue();
    while (napit[kEsc] == 1) {
      lopetus = 1;
      setvect(9, uusi_i9);
      idle();
    }
    if (keys_close && (napit[kSpace] == 1 || napit[kEnter] == 1)) lopetus = 1;
    while (hiiri.n[0].nyt == 1) {
      H_lue();
      lopetus = 1;
      idle();
    }
    idle();
  } while (lopetus == 0);
  lopetus = 0;
  esiin(0, 0, 0, 0, 319, 200, 2, kScreen);
}

void information_screen() {
  open_screen();
  text(50, 170, "CLICK MOUSE / ESC TO CONTINUE", kScreen);
  // The first line credits no other game by name: Quellix is a game of its own, and says only
  // that it follows the arcade classics.
  text(5, 5, "Quellix (Inspired by the classics =)", kScreen);
  text(5, 20, "by Ansel \"Semo\" Mirrow", kScreen);
  text(5, 28, "Read more in the README that comes with the game.", kScreen);
  text(5, 45, "Written in C++ with SDL2.", kScreen);
  text(5, 61, "HOW TO GET LOTS OF POINTS:", kScreen);
  // deliberate: "possibble" and "lifes" are the game's own spelling.
  text(5, 70, "1) \"paint / cut\" as big sections as possibble.", kScreen);
  text(5, 79, "2) Use as little time as possibble.", kScreen);
  text(5, 88, "3) Draw as few lines as possibble.", kScreen);
  text(5, 97, "4) Lose as little lifes as possibble.", kScreen);
  text(5, 106, "5) Play as long as possibble. =)", kScreen);
  text(5, 120, "  If you finish a level with full lives you will be awarded", kScreen);
  text(5, 129, "  with bonus-lives, which will come in handy.", kScreen);
  wait_to_close(true);
}

void hiscore_screen() {
  open_screen();
  text(110, 20, "HI-SCORES", kScreen);
  text(70, 30, "-----------------------------", kScreen);
  draw_hiscores(-1);
  text(50, 170, "CLICK MOUSE / ESC TO CONTINUE", kScreen);
  wait_to_close(false);
}

void draw_frame() {
  line(18, 27, 110, 27, 4, 2);
  line(18, 27, 18, 111, 4, 2);
  line(18, 111, 110, 111, 12, 2);
  line(110, 27, 110, 111, 12, 2);
}

}  // namespace

void menu() {
  lopetus = 0;
  int kohta = 1;
  int ac = 1;
  valikko = 2;
  wait_release_esc();
  esiin(20, 30, 0, 121, 89, 199, 0, kScreen);

  while (lopetus == 0) {
    setvect(9, uusi_i9);
    // deliberate: Enter acts only on the quit item; no key moves the current item.
    if (napit[kEnter] == 1 && kohta == kQuit) lopetus = 1;
    if (napit[kEsc] == 1) {
      wait_release_esc();
      lopetus = 3;
    }
    for (int item = 1; item <= 5; ++item) {
      const Item& it = kItems[item - 1];
      box(19, it.clear_y1, 110, it.clear_y2, 0, 2);
      const int sheet_x = over(item) || kohta == item ? 90 : 0;
      if (sheet_x == 90) kohta = item;
      esiin(20, it.place_y, sheet_x, it.sheet_y1, sheet_x + 89, it.sheet_y2, 0, 2);
    }
    check_mouse();
    idle();
    if (left_on(kQuit)) lopetus = 1;
    if (left_on(kNewGame)) lopetus = 5;
    if (left_on(kInformation)) information_screen();
    if (left_on(kHiScores)) hiscore_screen();
    if (old_hiirix != hiirix || old_hiiriy != hiiriy || ac == 1 || hiiri.n[0].nyt == 1) {
      ac = 0;
      draw_frame();
      esiin(18, 27, 18, 27, 110, 112, 2, kScreen);
    }
  }

  wait_release_left();
  esiin(0, 0, 0, 0, 319, 200, 1, kScreen);
  if (lopetus == 5) {
    palloja = 1;
    score = 0;
    rajaus = 0;
    life = static_cast<std::int16_t>(palloja + 1);
    life2 = 0;
    next_lev();
    lopetus = 0;
  }
  valikko = 0;
  ab = 1;
}

}  // namespace quellix
