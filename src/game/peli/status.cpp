// The status line, the level clock, and the two ends of a level: complete, and game over.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "peli.h"

namespace quellix {

namespace {

// The status line writes its numbers every frame: std::to_chars gives the digits printf's %ld
// and %lu would (a minus sign, then the digits, no padding), without a format to read each time.
// The largest of them has 20 characters with its minus sign; sana keeps 19 and the terminator,
// as a printf cut to its size would.
template <typename Number>
const char* decimal(Number value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length =
      std::min<std::size_t>(static_cast<std::size_t>(end - digits), sizeof sana - 1);
  std::memcpy(sana, digits, length);
  sana[length] = '\0';
  return sana;
}

const char* number(long value) { return decimal(value); }

const char* unsigned_number(std::uint32_t value) { return decimal(value); }

// The seconds fall once per frame in which the seconds field has changed, the tenths digit once
// per frame in which the hundredths have; so the clock follows the time of day but can never
// lose more than a second to a frame that took long.
void advance_clock() {
  ase = t.ti_sec;
  asa = t.ti_hund;
  gettime(&t);
  if (t.ti_sec != ase) --use;
  // deliberate: at 0 minutes the seconds may pass 0 before the tenths reach it: the clock runs on.
  if (use < 0 && umi > 0) {
    use = 59;
    --umi;
  }
  if (t.ti_hund != asa) --usa;
  if (usa < 0) usa = 9;
}

void freeze_balls() {
  for (i = 0; i < palloja; ++i) {
    pxs[i] = 0;
    pys[i] = 0;
  }
}

void remove_cursor() { esiin(hiirix, hiiriy, hiirix, hiiriy, hiirix + 5, hiiriy + 5, 1, kScreen); }

void show_click_prompt() {
  text(83, 120, "(CLICK MOUSE TO CONTINUE)", 1);
  esiin(83, 120, 83, 120, 243, 130, 1, kScreen);
}

// Frames of the cursor and the stars alone, for as long as the left button stays as it is.
void drift_while_left(std::uint16_t nyt) {
  do {
    check_mouse();
    move_stars();
  } while (hiiri.n[0].nyt == nyt);
}

// A full press and release of the left button; a button still held from play must be let go
// first. The stars drift on meanwhile; the balls stand still.
void wait_for_click() {
  drift_while_left(1);
  drift_while_left(0);
  drift_while_left(1);
}

void level_complete() {
  valikko = 1;
  esiin(90, 70, 0, 34, 140, 82, 0, 1);
  esiin(90, 70, 90, 70, 230, 118, 1, kScreen);
  show_click_prompt();
  freeze_balls();

  // The bonuses: what is captured beyond 75 percent, few walls, and the number of balls.
  const double with_area = std::trunc(static_cast<double>(score) + (alue - 75.0) * 100.0);
  score = static_cast<std::uint32_t>(static_cast<std::uint64_t>(with_area));
  if (click <= palloja) score += 1000;
  if (click < palloja) life2 = static_cast<std::int16_t>(life2 + palloja - click);
  score += static_cast<std::uint32_t>(palloja * 100);

  esiin(170, 1, 170, 1, 230, 10, 1, kScreen);
  text(130, 0, "SCORE: ", kScreen);
  text(0, 0, unsigned_number(score), kScreen);
  remove_cursor();
  screen_to(1);
  wait_for_click();

  next_lev();
  // deliberate: the lives are set, not added: as many as the new level has balls.
  life = palloja;
  valikko = 0;
  click = 0;
}

void game_over() {
  // deliberate: the time running out is one more breach: the flash, and a life or a bonus life.
  if (umi == 0 && use == 0 && usa == 0) hit();
  valikko = 1;
  move_balls();
  // deliberate: a score equal to the tenth is a hi-score too.
  if (score >= hi_score[9]) tallenna();
  esiin(65, 15, 65, 15, 280, 150, 1, kScreen);
  remove_cursor();
  screen_to(1);
  esiin(110, 70, 144, 33, 235, 90, 0, 1);
  esiin(110, 70, 110, 70, 201, 197, 1, kScreen);
  show_click_prompt();
  freeze_balls();
  wait_for_click();

  palloja = 1;
  life = static_cast<std::int16_t>(palloja + 1);
  life2 = 0;
  score = 0;
  alue = 0.0;
  next_lev();
  valikko = 0;
}

}  // namespace

void tekstit() {
  esiin(280, 1, 280, 1, 319, 10, 1, 2);
  text(250, 0, "TIME: ", kScreen);
  advance_clock();
  text(0, 0, number(umi), 2);
  text(0, 0, ":", 2);
  text(0, 0, number(use), 2);
  text(0, 0, ":", 2);
  text(0, 0, number(usa), 2);
  esiin(280, 1, 280, 1, 319, 10, 2, kScreen);

  text(130, 0, "SCORE: ", kScreen);
  text(0, 0, unsigned_number(score), kScreen);
  text(2, 0, "LEVEL: ", kScreen);
  text(0, 0, number(palloja - 1), kScreen);
  text(2, 8, "LIVES: ", kScreen);
  text(0, 8, number(life), kScreen);
  if (life2 > 0) {
    text(0, 8, "+", kScreen);
    text(0, 8, number(life2), kScreen);
  }
  text(225, 190, "AREA: ", kScreen);
  text(0, 190, unsigned_number(static_cast<std::uint32_t>(alue)), kScreen);
  text(0, 190, "% of 75%", kScreen);

  if (alue >= 75.0) level_complete();
  if (life <= 0 || (umi == 0 && use == 0 && usa == 0)) game_over();
}

}  // namespace quellix
