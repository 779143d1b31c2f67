// The hi-score table on screen, entering a name for a new hi-score, and saving the table.
#include <cstdio>
#include <cstring>

#include "peli.h"

namespace quellix {

namespace {

// deliberate: the first key must be one of scan codes 1 to 51: the space bar cannot be the first.
constexpr int kLastWaitKey = 51;
constexpr int kXd = 95;
// A name typed one key at a time stops at 12 characters; several keys in one pass may go on to
// the 14 a table row holds, never further.
constexpr int kTypedLimit = 11;
constexpr int kRowLimit = kHiField - 2;

struct TypingKey {
  unsigned char code;
  char ch;
};

constexpr TypingKey kTypingKeys[] = {
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
    {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
    {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
    {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
    {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'}, {57, ' '},
};

int row_y(int row) { return 45 + 10 * row; }

bool any_wait_key_down() {
  for (int code = 1; code <= kLastWaitKey; ++code)
    if (napit[code] == 1) return true;
  return false;
}

[[noreturn]] void save_failed() {
  setvect(9, vanha_i9);
  textmode(3);
  clrscr();
  write_stdout("Not able to write HI-SCORE. Disk write-protected?\n");
  getch();
  exit(1);
}

}  // namespace

void draw_hiscores(int blank_row) {
  char digits[12];
  for (int row = 0; row < 10; ++row) {
    std::snprintf(digits, sizeof digits, "%d", row + 1);
    text(70, row_y(row), digits, kScreen);
    text(0, row_y(row), ". ", kScreen);
    if (row != blank_row)
      text(95, row_y(row), reinterpret_cast<const char*>(hi_name[row]), kScreen);
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(hi_score[row]));
    text(185, row_y(row), digits, kScreen);
  }
}

void tallenna() {
  int loppu = 0;
  int loppu2 = 0;
  int ok = 0;

  box(65, 15, 280, 150, 0, kScreen);
  text(80, 20, "YOU MADE A HI-SCORE!!", kScreen);
  text(70, 30, "-----------------------------", kScreen);

  // ESC must leave the table as the player found it, so keep it until the entry ends.
  unsigned char old_names[10][kHiField];
  std::uint32_t old_scores[10];
  std::memcpy(old_names, hi_name, sizeof old_names);
  std::memcpy(old_scores, hi_score, sizeof old_scores);

  int p = 0;
  // deliberate: an equal score goes above the older one.
  while (hi_score[p] > score) ++p;
  for (int row = 9; row > p; --row) {
    hi_score[row] = hi_score[row - 1];
    std::memcpy(hi_name[row], hi_name[row - 1], kHiField);
  }
  hi_score[p] = score;
  draw_hiscores(p);

  int kohta = -1;
  char sana2[20] = {};
  const int y = row_y(p);

  while (loppu2 != 1) {
    setvect(9, uusi_i9);
    for (int code = 1; code < 128; ++code) {
      if (napit[code] == 1) {
        esiin(95, y, 95, y, 180, y + 10, 1, kScreen);
        napit[code] = 0;
      }
    }
    do {
      text(kXd, y, sana2, kScreen);
      text(0, y, "_", kScreen);
      if (any_wait_key_down()) loppu = 1;
      idle();
    } while (loppu != 1);

    if (napit[kBackspace] == 1 && kohta >= 0) {
      sana2[kohta] = ' ';
      --kohta;
    }
    if (kohta < kTypedLimit) {
      for (const TypingKey& key : kTypingKeys) {
        if (napit[key.code] == 1 && kohta < kRowLimit) sana2[++kohta] = key.ch;
      }
    }
    sana2[kohta + 1] = 0;
    if (napit[kEsc] == 1) {
      loppu2 = 1;
      ok = 0;
    }
    if (napit[kEnter] == 1) {
      loppu2 = 1;
      ok = 5;
    }
  }

  while (napit[kEsc] == 1) {
    setvect(9, uusi_i9);
    idle();
  }
  // deliberate: a name left empty is saved as "(anom)", the game's own spelling.
  if (sana2[0] == 0) std::strcpy(sana2, "(anom)");
  if (ok == 5) {
    std::memcpy(hi_name[p], sana2, std::strlen(sana2) + 1);
    if (!lisaa("SCORE.DAT", p)) save_failed();
  } else {
    std::memcpy(hi_name, old_names, sizeof old_names);
    std::memcpy(hi_score, old_scores, sizeof old_scores);
  }
}

}  // namespace quellix
